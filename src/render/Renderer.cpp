/*
 * Turns a scene into a drawn frame in two steps. Collect gathers the scene into list_, sorts the
 * enabled cameras and prepares for each one its meshes, its shadows and a marked range of recorded
 * interface triangles; Draw then issues the GL calls from those stored results. The passes hold
 * pointers to cameras, and the particles are read from list_ again while drawing, so both must
 * stay unchanged between the two steps. Create builds the atlases and passes in the order they
 * depend on each other and gives up at the first one the renderer cannot do without.
 */
#include "render/Renderer.h"

#include "render/GlApi.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "render/FontAtlas.h"
#include "render/MeshLibrary.h"
#include "render/ScenePass.h"
#include "render/SpriteAtlas.h"

namespace render {

using engine::Mat4;
using engine::Vec3;

namespace {
const char* GlErrorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default:
            return "unknown GL error";
    }
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}
}  // namespace

// Defined here rather than in the header, where FontAtlas, MeshLibrary and SpriteAtlas are only
// declared: destroying their unique_ptrs needs the complete types.
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string& error) {
    auto start = std::chrono::steady_clock::now();
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Renderer> r(new Renderer());
    r->sprites_ = std::make_unique<SpriteAtlas>();
    int recipes = r->sprites_->LoadFolder(options.assetRoot + "/Atlas");
    if (!r->sprites_->Build()) {
        error = "the sprite atlas could not be built";
        return nullptr;
    }
    r->font_ = std::make_unique<FontAtlas>();
    std::string fontError;
    r->font_->SetFallbackFont(options.fallbackFont);
    if (!r->font_->Build(options.regularFont, options.boldFont, DefaultCharacterSet(),
                         options.glyphPixels, fontError))
        engine::Log::Error("renderer: " + fontError + "; texts will not show");
    if (!r->font_->fallbackError().empty())
        engine::Log::Warning("renderer: " + r->font_->fallbackError() +
                             "; Chinese texts will not show");
    r->meshes_ = std::make_unique<MeshLibrary>();
    r->scene_ = std::make_unique<ScenePass>(*r->meshes_);
    if (!r->scene_->ok()) {
        error = r->scene_->error();
        return nullptr;
    }
    // The interface pass is built from both atlases, the scene pass and the mesh library, so it
    // comes last; as the last declared of the five it is also destroyed first.
    r->ui_ = std::make_unique<UiPass>(*r->sprites_, *r->font_, *r->scene_, *r->meshes_);
    if (!r->ui_->ok()) {
        error = r->ui_->error();
        return nullptr;
    }
    // Triangles that run clockwise on screen count as front faces, and culling drops the others,
    // so a mesh wound the other way shows its inside.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    // Also catches errors raised by the atlas and pass constructors above, since GL keeps an error
    // flag until it is read.
    if (r->CheckErrors()) {
        error = "OpenGL reported an error while the renderer was set up";
        return nullptr;
    }
    engine::Log::Info("renderer: " + std::to_string(recipes) + " sprites, " +
                      std::to_string(r->sprites_->width()) + "x" +
                      std::to_string(r->sprites_->height()) + " sprite atlas, " +
                      std::to_string(r->font_->width()) + "x" + std::to_string(r->font_->height()) +
                      " font atlas, ready in " +
                      std::to_string(static_cast<int>(Milliseconds(start))) + " ms");
    return r;
}

void Renderer::Render(engine::World& world, int width, int height) {
    Collect(world, width, height);
    Draw();
}

void Renderer::Collect(engine::World& world, int width, int height) {
    // At least one pixel each way, so a minimised window of size 0 gives no empty viewport or
    // division by zero. Draw uses the size kept here.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    collector_.Collect(world, list_);
    ui_->BeginRecording();
    std::vector<engine::Camera*> cameras;
    for (engine::Camera* c : engine::Camera::All(world))
        if (c && c->isActiveAndEnabled()) cameras.push_back(c);
    // Lower depth draws first, so higher cameras land on top; equal depths keep the order in which
    // Camera::All gives them.
    std::stable_sort(
        cameras.begin(), cameras.end(),
        [](const engine::Camera* a, const engine::Camera* b) { return a->depth() < b->depth(); });
    const LightParams light = LightParams::From(list_.light);
    passCount_ = cameras.size();
    // The vector grows but does not shrink, so entries from passCount_ on are left over from
    // earlier frames and must not be drawn.
    if (passes_.size() < passCount_) passes_.resize(passCount_);
    for (size_t i = 0; i < passCount_; ++i) {
        CameraPass& pass = passes_[i];
        pass.camera = cameras[i];
        pass.view = ViewOf(*cameras[i]);
        PrepareScene(world, light, pass);
        pass.interfaceFrom = ui_->Mark();
        RecordFlats(world, pass);
        pass.interfaceTo = ui_->Mark();
    }
    // Overlay canvases belong to no camera, so they are recorded once, after every camera's range,
    // and replayed last.
    overlayFrom_ = ui_->Mark();
    ui_->DrawOverlay(world, width_, height_);
    overlayTo_ = ui_->Mark();
    ui_->EndFrame();
}

ViewParams Renderer::ViewOf(const engine::Camera& camera) const {
    const engine::Transform& t = camera.transform();
    ViewParams view;
    view.viewProj = camera.projectionMatrix() * camera.viewMatrix();
    view.eye = t.position();
    view.forward = t.forward();
    view.up = t.up();
    view.orthographic = camera.orthographic();
    view.shapeSquares = true;
    view.viewport = engine::Vec2(static_cast<float>(width_), static_cast<float>(height_));
    view.finestMeshes = finestMeshes_;
    view.squarePoints = !squaresAsTriangles_;
    // Pixels covered by one unit: at any distance for an orthographic camera, at distance 1 for a
    // perspective one. With a height of 720, an orthographic size of 5 gives 720 / 10 = 72, and a
    // field of view of 60 degrees gives 720 / (2 * tan 30) = about 624.
    view.pixelsPerUnit =
        view.orthographic
            ? static_cast<float>(height_) / (2 * std::max(1e-4f, camera.orthographicSize()))
            : static_cast<float>(height_) /
                  (2 * std::tan(glm::radians(camera.fieldOfView()) * 0.5f));
    return view;
}

// Splits the meshes this camera sees into opaque and transparent ones so that Draw can put the
// shadows between them. meshItems_ is refilled for the second group, and its pointers lead into
// list_, which must not change meanwhile.
void Renderer::PrepareScene(engine::World& world, const LightParams& light, CameraPass& pass) {
    const engine::Camera& camera = *pass.camera;
    meshItems_.clear();
    for (const auto& m : list_.meshes)
        if (camera.SeesLayer(m.layer) && !m.transparent) meshItems_.push_back(&m);
    scene_->Prepare(world, meshItems_, pass.view, light, pass.opaque);
    shadowItems_.clear();
    for (const auto& s : list_.shadows)
        if (camera.SeesLayer(s.layer)) shadowItems_.push_back(&s);
    scene_->PrepareShadows(shadowItems_, pass.shadows);
    meshItems_.clear();
    for (const auto& m : list_.meshes)
        if (camera.SeesLayer(m.layer) && m.transparent) meshItems_.push_back(&m);
    scene_->Prepare(world, meshItems_, pass.view, light, pass.transparent);
}

void Renderer::RecordFlats(engine::World& world, const CameraPass& pass) {
    // World-space canvases and loose graphics, farthest first.
    std::vector<Flat>& flats = flats_;
    flats.clear();
    const engine::Camera& camera = *pass.camera;
    const Vec3 eye = pass.view.eye, forward = pass.view.forward;
    for (const auto& c : list_.worldCanvases) {
        if (!camera.SeesLayer(c.layer)) continue;
        Vec3 p = c.canvas->transform().position();
        // The depth is the distance along the view direction, not the straight distance: a point 3
        // to the side and 5 ahead has depth 5.
        flats.push_back({glm::dot(p - eye, forward), &c, nullptr});
    }
    for (const auto& g : list_.flatGraphics) {
        if (!camera.SeesLayer(g.layer)) continue;
        flats.push_back({glm::dot(Vec3(g.toWorld[3]) - eye, forward), nullptr, &g});
    }
    // Items of equal depth keep the order they were added in, canvases before loose graphics.
    std::stable_sort(flats.begin(), flats.end(),
                     [](const Flat& a, const Flat& b) { return a.depth > b.depth; });
    for (const Flat& f : flats) {
        if (f.depth <= 0) continue;  // behind the camera
        if (f.canvas)
            ui_->DrawWorldCanvas(world, *f.canvas, camera, pass.view.viewProj);
        else
            ui_->DrawFlatGraphic(world, *f.graphic, pass.view.viewProj);
    }
    // Must come before Collect marks the end of this camera's range.
    ui_->Flush();
}

void Renderer::Draw() {
    stats_ = FrameStats{};
    scene_->BeginFrame();
    ui_->BeginDrawing();
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor box and the write masks, so whatever an earlier frame left set
    // would limit the clears below.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    stats_.shapes = static_cast<int>(list_.meshes.size());
    // With no camera nothing else would clear the framebuffer, and the overlay would be drawn over
    // old contents.
    if (passCount_ == 0) {
        glClearColor(0.12f, 0.14f, 0.18f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    std::vector<const ParticleItem*> particles;
    for (size_t i = 0; i < passCount_; ++i) {
        const CameraPass& pass = passes_[i];
        const engine::Camera* camera = pass.camera;
        const ViewParams& view = pass.view;
        ++stats_.cameras;
        switch (camera->clearFlags()) {
            case engine::Camera::ClearFlags::SolidColor: {
                const engine::Color& bg = camera->backgroundColor();
                glClearColor(bg.r, bg.g, bg.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            // Keeps the colours of the cameras drawn before, while the fresh depth lets this one
            // draw over them.
            case engine::Camera::ClearFlags::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case engine::Camera::ClearFlags::Nothing:
                break;
        }
        // Shadows darken the opaque shapes already drawn, and transparent shapes then blend over
        // both.
        scene_->Draw(pass.opaque);
        scene_->DrawShadows(pass.shadows, view);
        scene_->Draw(pass.transparent);
        particles.clear();
        for (const auto& p : list_.particles)
            if (camera->SeesLayer(p.layer)) particles.push_back(&p);
        // The camera's right and up axes are handed over with the particles.
        const engine::Transform& t = camera->transform();
        scene_->DrawParticles(particles, view, t.right(), t.up());
        ui_->Replay(pass.interfaceFrom, pass.interfaceTo);
    }
    ui_->Replay(overlayFrom_, overlayTo_);
    stats_.drawCalls = scene_->drawCalls() + ui_->drawCalls();
#ifndef NDEBUG
    CheckErrors();
#endif
}

void Renderer::DrawAdvert(const AdvertOverlay& advert, int width, int height) {
    glViewport(0, 0, std::max(1, width), std::max(1, height));
    // The overlay gets the size as given; only the viewport is raised to at least one pixel.
    ui_->DrawAdvert(advert, width, height);
}

bool Renderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the back buffer, whose contents are undefined after a swap, so call this before
    // swapping.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL gives the bottom row first: with a height of 3, row 0 goes to row 2, and row 2 to row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(height - 1 - y) * row],
                    &raw[static_cast<size_t>(y) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

void Renderer::Finish() {
    glFinish();
}

bool Renderer::CheckErrors() {
    GLenum first = glGetError();
    if (first == GL_NO_ERROR) return false;
    // Drain the rest so the next check sees only new ones.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Later errors still return true; only the log line is held back.
    if (!errorLogged_) {
        errorLogged_ = true;
        engine::Log::Error(std::string("renderer: OpenGL error ") + GlErrorName(first) +
                           " (logged once)");
    }
    return true;
}

}  // namespace render
