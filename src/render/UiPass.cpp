/*
 * Records the interface as a list of commands, runs of triangles and groups of model meshes, and
 * draws them later in the recorded order. BeginRecording empties the list, the drawing methods
 * walk elements and append vertices, and Replay uploads and draws a range of commands. Matrix,
 * depth test and clip are shared state that applies to the vertices still pending, so Flush has to
 * close a run before any of them changes. Elements pass world matrix, rectangle, opacity and clip
 * down to their children through a Context.
 */
#include "render/UiPass.h"

#include "render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/motion/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextTranslator.h"
#include "render/MeshLibrary.h"
#include "render/ProceduralMotion.h"
#include "render/ScenePass.h"
#include "render/Shaders.h"

namespace render {

using engine::Mat4;
using engine::Vec3;

namespace {

unsigned MakeTexture(int width, int height, bool rgba, const uint8_t* pixels, bool mipmaps) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel image 5 wide
    // would be read as if each row took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, width, height, 0,
                 rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter needs mipmaps, and a texture without them would count as
    // incomplete, so the plain linear filter is set in that case.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

// At a width of 800, x = 0 lands on -1, 400 on 0 and 800 on 1 in clip space. The deep z range
// leaves room for tilted elements and for models, which would otherwise be cut by the near and far
// planes.
Mat4 OverlayProjection(int width, int height) {
    // Screen pixels, origin bottom left, +z into the screen like every camera here.
    return glm::orthoLH_NO(0.f, static_cast<float>(width), 0.f, static_cast<float>(height),
                           -100000.f, 100000.f);
}

// The turn that shows a model (which faces +z, away from the viewer) at three-quarters from a
// little above.
Mat4 DisplayTurn() {
    // A yaw of 180 degrees would face the viewer squarely; 150 stops thirty degrees short. The yaw
    // is the right-hand factor below, so it acts first, about the model's upright axis, and the
    // pitch then tilts the result.
    Mat4 yaw = glm::mat4_cast(engine::AngleAxis(150.f, Vec3(0, 1, 0)));
    Mat4 pitch = glm::mat4_cast(engine::AngleAxis(-14.f, Vec3(1, 0, 0)));
    return pitch * yaw;
}

}  // namespace

UiPass::UiPass(SpriteAtlas& sprites, FontAtlas& font, ScenePass& scene, MeshLibrary& meshes)
    : sprites_(sprites),
      font_(font),
      scene_(scene),
      meshes_(meshes),
      program_(shaders::kUiVertex, shaders::kUiFragment, "interface shader"),
      graphics_(sprites, font) {
    // Construction goes on after a shader error; Replay tests the program again and draws nothing
    // without it.
    if (!program_.valid()) error_ = program_.error();
    uMvp_ = program_.Uniform("uMvp");
    // glUniform1i writes to the program in use, so it is bound first. Units 0 and 1 must agree
    // with the texture bindings in DrawTriangles.
    program_.Use();
    glUniform1i(program_.Uniform("uSprites"), 0);
    glUniform1i(program_.Uniform("uFont"), 1);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Only the enabled state is set up here. The attribute pointers depend on the buffer of each
    // upload and are set in DrawTriangles.
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glBindVertexArray(0);

    // The pixels are copied to the textures at this point, so later changes in an atlas's own
    // memory do not show in them.
    spriteTexture_ =
        MakeTexture(sprites_.width(), sprites_.height(), true, sprites_.pixels().data(), true);
    fontTexture_ = MakeTexture(font_.width(), font_.height(), false, font_.pixels().data(), false);
}

UiPass::~UiPass() {
    glDeleteTextures(1, &spriteTexture_);
    glDeleteTextures(1, &fontTexture_);
    glDeleteVertexArrays(1, &vao_);
}

void UiPass::Begin(const Mat4& mvp, bool depthTest) {
    // Consecutive work with the same view shares one draw call.
    if (mvp == mvp_ && depthTest == depthTest_) {
        SetClip(false, {});
        return;
    }
    // The pending vertices belong to the old view, so they are closed off before mvp_ and
    // depthTest_ change.
    Flush();
    mvp_ = mvp;
    depthTest_ = depthTest;
    SetClip(false, {});
}

void UiPass::SetClip(bool on, const engine::UiRect& clip) {
    // While clipping is off the rectangle does not matter, so a different one does not split the
    // run.
    if (on == clipOn_ && (!on || clip == clip_)) return;
    Flush();
    clipOn_ = on;
    clip_ = clip;
}

// Marks taken earlier lose their meaning here, since the commands they count are gone.
void UiPass::BeginRecording() {
    vertices_.clear();
    runStart_ = 0;
    commands_.clear();
    modelItems_.clear();
}

// Turns the vertices since runStart_ into one command carrying the current state. With runStart_
// at 6 and 18 vertices in the list, the command gets first 6 and count 12, and the next run starts
// at 18. An empty run adds no command.
void UiPass::Flush() {
    if (vertices_.size() == runStart_) return;
    Command c;
    c.mvp = mvp_;
    c.depthTest = depthTest_;
    c.clipOn = clipOn_;
    c.clip = clip_;
    c.first = runStart_;
    c.count = vertices_.size() - runStart_;
    commands_.push_back(c);
    runStart_ = vertices_.size();
}

void UiPass::Replay(size_t from, size_t to) {
    to = std::min(to, commands_.size());
    if (from >= to || !program_.valid()) return;
    // One upload for all the runs between the marks.
    size_t lo = vertices_.size(), hi = 0;
    // Finds the span of vertices the runs cover. Runs of 12 from 6 and 30 from 18 give lo = 6 and
    // hi = 48, so 42 vertices are uploaded and the runs draw from 0 and 12. If the range holds
    // only models, lo stays above or equal to hi and nothing is uploaded.
    for (size_t i = from; i < to; ++i)
        if (commands_[i].kind == Command::Kind::Triangles) {
            lo = std::min(lo, commands_[i].first);
            hi = std::max(hi, commands_[i].first + commands_[i].count);
        }
    unsigned buffer = 0;
    if (lo < hi) buffer = buffers_.Upload(&vertices_[lo], (hi - lo) * sizeof(UiVertex));
    for (size_t i = from; i < to; ++i) {
        const Command& c = commands_[i];
        if (c.kind == Command::Kind::Model) {
            DrawModelCommand(c);
            continue;
        }
        // Bound again for each run, because drawing a model in between may bind another buffer and
        // glVertexAttribPointer takes whichever is bound.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        DrawTriangles(c, lo);
    }
}

void UiPass::DrawTriangles(const Command& c, size_t base) {
    program_.Use();
    glUniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(c.mvp));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    // A mirrored scale or a turn can reverse the winding of a quad, which culling would then hide.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // This blend expects the shader's output to be multiplied by its alpha already, although the
    // vertices carry straight alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (c.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Elements are tested against the depth already there but write none, so overlapping elements
    // are layered by draw order alone.
    glDepthMask(GL_FALSE);
    if (c.clipOn) {
        glEnable(GL_SCISSOR_TEST);
        // Rounds outwards so that partly covered edge pixels stay: x 10.4 with width 20.2 gives 10
        // to 31, a width of 21. Negative sizes are raised to 0, since glScissor reports an error
        // for them.
        int x0 = static_cast<int>(std::floor(c.clip.x));
        int y0 = static_cast<int>(std::floor(c.clip.y));
        int x1 = static_cast<int>(std::ceil(c.clip.x + c.clip.width));
        int y1 = static_cast<int>(std::ceil(c.clip.y + c.clip.height));
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }
    glBindVertexArray(vao_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    // Normalized, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, mode)));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first - base), static_cast<GLsizei>(c.count));
    ++drawCalls_;
    glBindVertexArray(0);
    // Scissor and depth mask must be restored, because both also limit glClear: a model command
    // that follows clears the depth buffer and would otherwise clear only part of it or nothing.
    // The depth test is left as this run set it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void UiPass::DrawModelCommand(const Command& c) {
    modelPointers_.clear();
    // The pointers are collected at drawing time, because modelItems_ may move its elements while
    // recording still adds to it.
    for (size_t i = c.first; i < c.first + c.count; ++i) modelPointers_.push_back(&modelItems_[i]);
    // Earlier depth values would hide parts of the model. Cleared, they leave it to cover what was
    // drawn before and to sort only against itself.
    glClear(GL_DEPTH_BUFFER_BIT);
    LightParams light;
    light.toLight = glm::normalize(Vec3(-0.45f, 0.75f, -0.6f));
    light.color = Vec3(0.8f);
    light.ambient = Vec3(0.55f, 0.56f, 0.6f);
    ViewParams view;
    view.viewProj = c.mvp;
    view.eye = Vec3(0, 0, -1e5f);
    view.orthographic = true;
    view.pixelsPerUnit = 1;  // interface space is pixels
    scene_.DrawMeshes(*world_, modelPointers_, view, light);
}

UiPass::Context UiPass::RootContext(const engine::GameObject& root, const Mat4& parentWorld) {
    Context ctx;
    ctx.world = parentWorld;
    if (engine::GameObject* parent = root.parent())
        if (auto* rect = parent->GetComponent<engine::RectTransform>()) {
            ctx.hasRect = true;
            ctx.rect = rect->rect();
        }
    return ctx;
}

void UiPass::DrawOverlay(engine::World& world, int width, int height) {
    world_ = &world;
    width_ = width;
    height_ = height;
    // The remainder is taken in double before narrowing, which keeps the float fine enough for
    // smooth motion in long sessions: 1234.5 seconds becomes 234.5.
    time_ = static_cast<float>(std::fmod(world.time().timeAsDouble(), 1000.0));
    auto* events = world.FindService<engine::EventSystem>();
    if (!events) return;
    canvases_.clear();
    events->OverlaysInDrawOrder(canvases_);
    Begin(OverlayProjection(width, height), false);
    for (engine::Canvas* canvas : canvases_) {
        if (!canvas) continue;
        engine::GameObject& root = *canvas->gameObject();
        Mat4 parentWorld(1);
        // The walk starts at the canvas, so the placement of everything above it has to be
        // supplied here.
        if (root.parent()) parentWorld = root.parent()->transform().LocalToWorldMatrix();
        VisitElement(root, RootContext(root, parentWorld), true, Space::Overlay);
    }
    Flush();
    SetClip(false, {});
}

void UiPass::DrawWorldCanvas(engine::World& world, const WorldCanvasItem& item,
                             const engine::Camera& camera, const Mat4& viewProj) {
    world_ = &world;
    time_ = static_cast<float>(std::fmod(world.time().timeAsDouble(), 1000.0));
    engine::GameObject& root = *item.canvas->gameObject();
    const Mat4 local = root.transform().LocalMatrix();
    Mat4 placed = item.parentWorld * local;
    // The column lengths give the scale without the rotation, so the size survives when the
    // rotation is replaced by the camera's.
    Vec3 scale(glm::length(Vec3(placed[0])), glm::length(Vec3(placed[1])),
               glm::length(Vec3(placed[2])));
    // Turned to face the viewer: its plane parallel to the screen, its up the camera's up.
    Mat4 facing =
        glm::translate(Mat4(1), Vec3(placed[3])) * glm::mat4_cast(camera.transform().rotation());
    facing = glm::scale(facing, scale);
    Begin(viewProj, true);
    // The root's own placement is replaced; its children follow it as usual.
    VisitElement(root, RootContext(root, facing * glm::inverse(local)), true, Space::World);
}

void UiPass::DrawFlatGraphic(engine::World& world, const FlatGraphicItem& item,
                             const Mat4& viewProj) {
    world_ = &world;
    Begin(viewProj, true);
    const UiNode& node = nodes_.Of(*item.object);
    Context here;
    here.alpha = item.alpha;
    here.groupAlpha = engine::CanvasGroup::EffectiveAlpha(*item.object);
    here.hasRect = node.rect != nullptr;
    if (node.rect) here.rect = node.rect->rect();
    for (const UiNode::Drawn& d : node.graphics) {
        if (d.graphic->destroyed() || !d.graphic->enabled()) continue;
        // Set anew for each graphic, so that the scale from pixels to world units applied to one
        // text does not carry over to the next graphic.
        here.world = item.toWorld;
        if (d.text)
            here.world = glm::scale(
                here.world, Vec3(d.text->worldUnitsPerPixel(), d.text->worldUnitsPerPixel(), 1));
        AddGraphic(d, here, Space::World, true);
    }
}

void UiPass::VisitElement(engine::GameObject& object, const Context& parent, bool groupRoot,
                          Space space) {
    // Testing the object's own flag is enough, since an inactive parent has already ended the walk
    // above it.
    if (!object.activeSelf() || object.destroyed()) return;
    UiNode& node = nodes_.Of(object);
    // The groupRoot test lets such a canvas through when it is itself the start of a walk. In
    // world space a nested canvas is drawn along with its parent.
    if (!groupRoot && space == Space::Overlay && node.canvas && node.canvas->enabled() &&
        node.canvas->overrideSorting())
        return;  // drawn in its own turn
    Context here;
    here.world = PlacedWorld(node, object.transform(), parent.world);
    here.alpha = parent.alpha;
    if (node.animator && node.animator->enabled()) {
        MotionPose pose = PoseFor(*node.animator, time_, PhaseOf(object), node.rect != nullptr);
        // The pose is multiplied on the right, so it acts in the element's own space before
        // placement. Children inherit it through here.world, and their alphas multiply: 0.5 under
        // 0.5 gives 0.25.
        here.world = here.world * PoseMatrix(pose);
        here.alpha *= pose.alpha;
    }
    // Without a group or a mask of its own an element has exactly what its parent has.
    here.groupAlpha = groupRoot || node.hasGroup ? engine::CanvasGroup::EffectiveAlpha(object)
                                                 : parent.groupAlpha;
    if (space == Space::Overlay) {
        if (groupRoot || node.hasMask) {
            here.clipped = engine::RectMask::ScreenClipRect(object, here.clip);
        } else {
            here.clipped = parent.clipped;
            here.clip = parent.clip;
        }
    }
    here.hasRect = node.rect != nullptr;
    // A parent without a rectangle passes null, and an element without one leaves hasRect false
    // for its own children.
    if (node.rect) here.rect = node.rect->RectWithin(parent.hasRect ? &parent.rect : nullptr);

    if (!node.rect && space == Space::Overlay && parent.hasRect && object.parent()) {
        // A 3D model hung under an interface element is fitted into that element.
        if (DrawModel(object, parent.world, parent.rect)) return;
    }
    for (const UiNode::Drawn& d : node.graphics)
        if (!d.graphic->destroyed() && d.graphic->enabled()) AddGraphic(d, here, space);
    for (engine::GameObject* child : object.children())
        if (child) VisitElement(*child, here, false, space);
}

void UiPass::AddGraphic(const UiNode::Drawn& d, const Context& here, Space space, bool loose) {
    const engine::UiRect rect = here.hasRect ? here.rect : engine::UiRect{};
    engine::Color color = d.graphic->DisplayColor(here.groupAlpha);
    color.a *= here.alpha;
    // An alpha of 0.002 is about half a step of an 8-bit channel. Returning before SetClip also
    // means that an invisible graphic does not split the current run.
    if (color.a <= 0.002f) return;
    if (space == Space::Overlay) {
        if (here.clipped && (here.clip.width <= 0 || here.clip.height <= 0)) return;
        SetClip(here.clipped, here.clip);
    }
    if (d.image)
        AddImage(*d.image, rect, here.world, color);
    else if (d.text)
        AddText(*d.text, rect, here.world, color, loose);
}

void UiPass::AddImage(const engine::Image& image, const engine::UiRect& rect, const Mat4& toWorld,
                      const engine::Color& color) {
    // The sprite stays null here, as the cache fills it in from the name. borderScale keeps its
    // default of 1.
    ImageShape shape;
    shape.rect = rect;
    shape.color = color;
    shape.type = image.type();
    shape.fillMethod = image.fillMethod();
    shape.fillOrigin = image.fillOrigin();
    shape.fillAmount = image.fillAmount();
    shape.fillClockwise = image.fillClockwise();
    shape.preserveAspect = image.preserveAspect();
    graphics_.AddImage(image, image.sprite(), shape, toWorld, vertices_);
}

void UiPass::AddText(const engine::Text& text, const engine::UiRect& rect, const Mat4& toWorld,
                     const engine::Color& color, bool loose) {
    if (text.text().empty()) return;
    TextStyle style;
    style.fontSize = static_cast<float>(text.fontSize());
    style.bold = text.bold();
    style.alignment = text.alignment();
    // Loose text is neither wrapped nor shrunk to its rectangle.
    style.wrap = text.wrap() && !loose;
    style.shrinkToFit = text.shrinkToFit() && !loose;
    graphics_.AddText(text, engine::ShownText(*world_, text), style, rect, toWorld, color,
                      vertices_);
}

bool UiPass::DrawModel(engine::GameObject& object, const Mat4& hostWorld,
                       const engine::UiRect& hostRect) {
    modelScratch_.clear();
    models_.CollectModel(*world_, object, hostWorld, modelScratch_);
    if (modelScratch_.empty()) return false;
    const Mat4 toHost = glm::inverse(hostWorld);
    const Mat4 turn = DisplayTurn();
    Vec3 lo(1e30f), hi(-1e30f);
    // Measures the turned model in the host's space. The box uses item.rest while drawing uses
    // item.model, so a change in item.model alone does not alter the fitted size or centre.
    for (const MeshItem& item : modelScratch_) {
        const MeshData& mesh = meshes_.Get(*world_, item.mesh, item.asset);
        Mat4 m = turn * toHost * item.rest;
        // The bits of i choose the corner: 5 takes the maximum x, minimum y and maximum z. All
        // eight are needed, since the turn mixes the axes.
        for (int i = 0; i < 8; ++i) {
            Vec3 c((i & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                   (i & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                   (i & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
            Vec3 p = Vec3(m * engine::Vec4(c, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    Vec3 size = hi - lo;
    // With no extent to divide by or no room to fill, nothing is recorded, yet the object still
    // counts as a model. The negated comparisons also catch NaN.
    if (!(size.x > 1e-6f) || !(size.y > 1e-6f) || hostRect.width <= 0 || hostRect.height <= 0)
        return true;
    // A model 2 by 4 in a host of 200 by 100 gets 0.9 * min(100, 25) = 22.5, so it stands 90 high.
    // The translation below then puts its centre on the host's centre at z = 0.
    float s = 0.9f * std::min(hostRect.width / size.x, hostRect.height / size.y);
    Vec3 centre = (lo + hi) * 0.5f;
    engine::Vec2 target = hostRect.center();
    Mat4 fit = glm::translate(
        Mat4(1), Vec3(target.x - s * centre.x, target.y - s * centre.y, -s * centre.z));
    fit = glm::scale(fit, Vec3(s));
    // Read from the right: back from the world into the host's space, turned, fitted, then out to
    // the world again.
    const Mat4 place = hostWorld * fit * turn * toHost;
    // The triangles so far are closed under their own clip and become a command before the model,
    // which keeps the drawing order. The second call is needed when no clip was on.
    SetClip(false, {});
    Flush();
    Command c;
    c.kind = Command::Kind::Model;
    c.first = modelItems_.size();
    c.count = modelScratch_.size();
    for (MeshItem& item : modelScratch_) {
        item.model = place * item.model;
        modelItems_.push_back(std::move(item));
    }
    c.mvp = mvp_;
    commands_.push_back(c);
    return true;
}

// Records the panel and replays it at once, so the caller need not replay it. The first Flush
// keeps earlier pending triangles out of the replayed range. Later shapes cover earlier ones, so
// the order of the steps is the layering.
void UiPass::DrawAdvert(const AdvertOverlay& ad, int width, int height) {
    Flush();
    const size_t from = Mark();
    Begin(OverlayProjection(width, height), false);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A 900 by 1600 screen gives a unit of 2 and a panel 720 by 600; on 1600 by 900 the height
    // decides and the unit is 1.125.
    const float unit = std::min(w, h * 0.5625f) / 450.f;  // sizes made for a 450-wide portrait
    const Mat4 id(1);
    ImageShape dim;
    dim.rect = {0, 0, w, h};
    dim.sprite = &sprites_.white();
    dim.color = {0.04f, 0.05f, 0.09f, 0.94f};
    AppendImage(vertices_, id, dim);

    ImageShape panel;
    float pw = 360 * unit, ph = 300 * unit;
    panel.rect = {(w - pw) * 0.5f, (h - ph) * 0.5f, pw, ph};
    panel.sprite = &sprites_.rounded();
    panel.type = engine::ImageType::Sliced;
    panel.borderScale = unit * 1.5f;
    panel.color = {0.98f, 0.97f, 0.93f, 1};
    AppendImage(vertices_, id, panel);

    TextStyle title;
    title.fontSize = 30 * unit;
    title.bold = true;
    engine::UiRect titleRect{panel.rect.x, panel.rect.y + ph - 70 * unit, pw, 50 * unit};
    graphics_.AddLooseText(ad.title, title, titleRect, id, {0.2f, 0.22f, 0.3f, 1}, vertices_);

    const SpriteInfo* disc = sprites_.Find(SpriteAtlas::kDisc);
    float d = 130 * unit;
    engine::Vec2 c(w * 0.5f, panel.rect.y + ph * 0.45f);
    ImageShape track;
    track.rect = {c.x - d * 0.5f, c.y - d * 0.5f, d, d};
    track.sprite = disc ? disc : &sprites_.rounded();
    track.color = {0.85f, 0.85f, 0.88f, 1};
    AppendImage(vertices_, id, track);
    ImageShape progress = track;
    // 7.5 seconds left of 30 give a quarter of the disc. A duration of zero or less gives an empty
    // one instead of a division by zero.
    float left = std::clamp(ad.duration > 0 ? ad.secondsLeft / ad.duration : 0.f, 0.f, 1.f);
    progress.color = {0.99f, 0.67f, 0.16f, 1};
    progress.fillMethod = engine::FillMethod::Radial360;
    progress.fillOrigin = 2;
    progress.fillAmount = left;
    AppendImage(vertices_, id, progress);
    // A smaller disc in the panel's colour covers the middle and leaves a ring: at d = 260 the
    // hole is 192.4 wide and the ring 33.8 thick.
    ImageShape hole = track;
    float dh = d * 0.74f;
    hole.rect = {c.x - dh * 0.5f, c.y - dh * 0.5f, dh, dh};
    hole.color = panel.color;
    AppendImage(vertices_, id, hole);

    TextStyle number;
    number.fontSize = 54 * unit;
    number.bold = true;
    // Rounded up, so 0.2 seconds still reads 1 and 0 appears only when the time has run out.
    int seconds = static_cast<int>(std::ceil(std::max(0.f, ad.secondsLeft)));
    graphics_.AddLooseText(std::to_string(seconds), number, track.rect, id, {0.2f, 0.22f, 0.3f, 1},
                           vertices_);

    TextStyle hint;
    hint.fontSize = 18 * unit;
    engine::UiRect hintRect{panel.rect.x, panel.rect.y + 16 * unit, pw, 40 * unit};
    graphics_.AddLooseText("Reward when the timer ends \u2713", hint, hintRect, id,
                           {0.4f, 0.42f, 0.5f, 1}, vertices_);
    Flush();
    Replay(from, Mark());
}

// Call once per frame, because both caches measure the age of their entries by counting these
// calls.
void UiPass::EndFrame() {
    nodes_.EndFrame();
    graphics_.EndFrame();
}

}  // namespace render
