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
#include "engine/ui/TextTranslator.h"
#include "render/MeshLibrary.h"
#include "render/ProceduralMotion.h"
#include "render/ScenePass.h"
#include "render/Shaders.h"
#include "render/Utf8.h"

namespace render {

using engine::Mat4;
using engine::Vec3;

namespace {

unsigned MakeTexture(int width, int height, bool rgba, const uint8_t* pixels, bool mipmaps) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, width, height, 0,
                 rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

Mat4 OverlayProjection(int width, int height) {
    // Screen pixels, origin bottom left, +z into the screen like every camera here.
    return glm::orthoLH_NO(0.f, static_cast<float>(width), 0.f, static_cast<float>(height),
                           -100000.f, 100000.f);
}

// The turn that shows a model (which faces +z, away from the viewer) at three-quarters from a
// little above.
Mat4 DisplayTurn() {
    Mat4 yaw = glm::mat4_cast(engine::AngleAxis(150.f, Vec3(0, 1, 0)));
    Mat4 pitch = glm::mat4_cast(engine::AngleAxis(-14.f, Vec3(1, 0, 0)));
    return pitch * yaw;
}

void AppendKeyBytes(std::string& key, const void* data, size_t size) {
    key.append(static_cast<const char*>(data), size);
}

}  // namespace

UiPass::UiPass(SpriteAtlas& sprites, FontAtlas& font, ScenePass& scene, MeshLibrary& meshes)
    : sprites_(sprites),
      font_(font),
      scene_(scene),
      meshes_(meshes),
      program_(shaders::kUiVertex, shaders::kUiFragment, "interface shader") {
    if (!program_.valid()) error_ = program_.error();
    uMvp_ = program_.Uniform("uMvp");
    program_.Use();
    glUniform1i(program_.Uniform("uSprites"), 0);
    glUniform1i(program_.Uniform("uFont"), 1);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glBindVertexArray(0);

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
    Flush();
    mvp_ = mvp;
    depthTest_ = depthTest;
    SetClip(false, {});
}

void UiPass::SetClip(bool on, const engine::UiRect& clip) {
    if (on == clipOn_ && (!on || clip == clip_)) return;
    Flush();
    clipOn_ = on;
    clip_ = clip;
}

void UiPass::Flush() {
    if (vertices_.empty() || !program_.valid()) {
        vertices_.clear();
        return;
    }
    program_.Use();
    glUniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(mvp_));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (depthTest_) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    if (clipOn_) {
        glEnable(GL_SCISSOR_TEST);
        int x0 = static_cast<int>(std::floor(clip_.x));
        int y0 = static_cast<int>(std::floor(clip_.y));
        int x1 = static_cast<int>(std::ceil(clip_.x + clip_.width));
        int y1 = static_cast<int>(std::ceil(clip_.y + clip_.height));
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }
    glBindVertexArray(vao_);
    buffers_.Upload(vertices_.data(), vertices_.size() * sizeof(UiVertex));
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, mode)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    vertices_.clear();
}

void UiPass::DrawOverlay(engine::World& world, int width, int height) {
    world_ = &world;
    width_ = width;
    height_ = height;
    time_ = static_cast<float>(std::fmod(world.time().timeAsDouble(), 1000.0));
    auto* events = world.FindService<engine::EventSystem>();
    if (!events) return;
    std::vector<engine::Canvas*> canvases;
    events->CanvasesInDrawOrder(canvases);
    Begin(OverlayProjection(width, height), false);
    for (engine::Canvas* canvas : canvases) {
        if (!canvas || canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay) continue;
        engine::GameObject& root = *canvas->gameObject();
        Context ctx;
        if (root.parent()) ctx.parentWorld = root.parent()->transform().LocalToWorldMatrix();
        ctx.alpha = 1;
        VisitElement(root, ctx, true, Space::Overlay);
    }
    Flush();
    SetClip(false, {});
}

void UiPass::DrawWorldCanvas(engine::World& world, const WorldCanvasItem& item,
                             const engine::Camera& camera, const Mat4& viewProj) {
    world_ = &world;
    time_ = static_cast<float>(std::fmod(world.time().timeAsDouble(), 1000.0));
    engine::GameObject& root = *item.canvas->gameObject();
    Mat4 placed = item.parentWorld * root.transform().LocalMatrix();
    Vec3 scale(glm::length(Vec3(placed[0])), glm::length(Vec3(placed[1])),
               glm::length(Vec3(placed[2])));
    // Turned to face the viewer: its plane parallel to the screen, its up the camera's up.
    Mat4 facing =
        glm::translate(Mat4(1), Vec3(placed[3])) * glm::mat4_cast(camera.transform().rotation());
    facing = glm::scale(facing, scale);
    Begin(viewProj, true);
    Context ctx;
    // The root's own placement is replaced; its children follow it as usual.
    ctx.parentWorld = facing * glm::inverse(root.transform().LocalMatrix());
    VisitElement(root, ctx, true, Space::World);
}

void UiPass::DrawFlatGraphic(engine::World& world, const FlatGraphicItem& item,
                             const Mat4& viewProj) {
    world_ = &world;
    Begin(viewProj, true);
    for (const auto& c : item.object->components()) {
        auto* g = dynamic_cast<engine::Graphic*>(c.get());
        if (!g || g->destroyed() || !g->enabled()) continue;
        Mat4 m = item.toWorld;
        if (auto* t = dynamic_cast<engine::Text*>(g))
            m = glm::scale(m, Vec3(t->worldUnitsPerPixel(), t->worldUnitsPerPixel(), 1));
        AddGraphic(*g, m, item.alpha, Space::World, true);
    }
}

void UiPass::VisitElement(engine::GameObject& object, const Context& parent, bool groupRoot,
                          Space space) {
    if (!object.activeSelf() || object.destroyed()) return;
    if (!groupRoot && space == Space::Overlay) {
        auto* c = object.GetComponent<engine::Canvas>();
        if (c && c->enabled() && c->overrideSorting()) return;  // drawn in its own turn
    }
    Mat4 world = parent.parentWorld * object.transform().LocalMatrix();
    Context ctx;
    ctx.alpha = parent.alpha;
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (auto* animator = object.GetComponent<engine::Animator>(); animator && animator->enabled()) {
        MotionPose pose = PoseFor(*animator, time_, PhaseOf(object), rect != nullptr);
        world = world * PoseMatrix(pose);
        ctx.alpha *= pose.alpha;
    }
    ctx.parentWorld = world;

    if (!rect && space == Space::Overlay && object.parent()) {
        // A 3D model hung under an interface element is fitted into that element.
        if (auto* host = object.parent()->GetComponent<engine::RectTransform>())
            if (DrawModel(object, parent.parentWorld, host->rect())) return;
    }
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<engine::Graphic*>(c.get());
        if (g && !g->destroyed() && g->enabled()) AddGraphic(*g, world, ctx.alpha, space);
    }
    for (engine::GameObject* child : object.children())
        if (child) VisitElement(*child, ctx, false, space);
}

void UiPass::AddGraphic(engine::Graphic& g, const Mat4& toWorld, float alpha, Space space,
                        bool loose) {
    engine::RectTransform* rt = g.rectTransform();
    engine::UiRect rect = rt ? rt->rect() : engine::UiRect{};
    engine::Color color = g.DisplayColor();
    color.a *= alpha;
    if (color.a <= 0.002f) return;
    if (space == Space::Overlay) {
        engine::UiRect clip;
        bool clipped = engine::RectMask::ScreenClipRect(*g.gameObject(), clip);
        if (clipped && (clip.width <= 0 || clip.height <= 0)) return;
        SetClip(clipped, clip);
    }
    if (auto* image = dynamic_cast<engine::Image*>(&g)) {
        ImageShape shape;
        shape.rect = rect;
        shape.sprite =
            image->sprite().empty() ? &sprites_.white() : &sprites_.Lookup(image->sprite());
        shape.color = color;
        shape.type = image->type();
        // The stand-in for a missing sprite stays crisp at any size.
        if (shape.sprite == &sprites_.rounded()) shape.type = engine::ImageType::Sliced;
        shape.fillMethod = image->fillMethod();
        shape.fillOrigin = image->fillOrigin();
        shape.fillAmount = image->fillAmount();
        shape.fillClockwise = image->fillClockwise();
        shape.preserveAspect = image->preserveAspect();
        AddImage(g, toWorld, shape);
    } else if (auto* text = dynamic_cast<engine::Text*>(&g)) {
        if (text->text().empty()) return;
        TextStyle style;
        style.fontSize = static_cast<float>(text->fontSize());
        style.bold = text->bold();
        style.alignment = text->alignment();
        style.wrap = text->wrap() && !loose;
        style.shrinkToFit = text->shrinkToFit() && !loose;
        AddText(engine::ShownText(*world_, *text), style, rect, toWorld, color, &g);
    }
}

void UiPass::AddImage(const engine::Graphic& owner, const Mat4& toWorld, const ImageShape& shape) {
    Made& made = made_[&owner];
    made.lastUsed = frame_;
    if (made.text || made.toWorld != toWorld || !(made.shape == shape) || made.vertices.empty()) {
        made.text = nullptr;
        made.shape = shape;
        made.toWorld = toWorld;
        made.vertices.clear();
        AppendImage(made.vertices, toWorld, shape);
    }
    vertices_.insert(vertices_.end(), made.vertices.begin(), made.vertices.end());
}

void UiPass::AddText(const std::string& text, const TextStyle& style, const engine::UiRect& rect,
                     const Mat4& toWorld, const engine::Color& color,
                     const engine::Graphic* owner) {
    keyScratch_.assign(text);
    keyScratch_.push_back('\0');
    AppendKeyBytes(keyScratch_, &style.fontSize, sizeof(style.fontSize));
    char flags[4] = {static_cast<char>(style.bold), static_cast<char>(style.alignment),
                     static_cast<char>(style.wrap), static_cast<char>(style.shrinkToFit)};
    AppendKeyBytes(keyScratch_, flags, sizeof(flags));
    AppendKeyBytes(keyScratch_, &rect, sizeof(rect));
    auto it = textCache_.find(keyScratch_);
    if (it == textCache_.end()) {
        it = textCache_.emplace(keyScratch_, CachedText{}).first;
        LayoutTextToFit(font_, DecodeUtf8(text), style, rect, it->second.layout);
    }
    it->second.lastUsed = frame_;
    if (!owner) {
        AppendGlyphs(vertices_, toWorld, it->second.layout.quads, color);
        return;
    }
    Made& made = made_[owner];
    made.lastUsed = frame_;
    if (made.text != &it->second || made.textsForgotten != textsForgotten_ ||
        made.toWorld != toWorld || made.color != color) {
        made.text = &it->second;
        made.textsForgotten = textsForgotten_;
        made.toWorld = toWorld;
        made.color = color;
        made.vertices.clear();
        AppendGlyphs(made.vertices, toWorld, it->second.layout.quads, color);
    }
    vertices_.insert(vertices_.end(), made.vertices.begin(), made.vertices.end());
}

bool UiPass::DrawModel(engine::GameObject& object, const Mat4& hostWorld,
                       const engine::UiRect& hostRect) {
    modelItems_.clear();
    models_.CollectModel(*world_, object, hostWorld, modelItems_);
    if (modelItems_.empty()) return false;
    const Mat4 toHost = glm::inverse(hostWorld);
    const Mat4 turn = DisplayTurn();
    Vec3 lo(1e30f), hi(-1e30f);
    for (const MeshItem& item : modelItems_) {
        const MeshData& mesh = meshes_.Get(*world_, item.mesh, item.asset);
        Mat4 m = turn * toHost * item.rest;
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
    if (!(size.x > 1e-6f) || !(size.y > 1e-6f) || hostRect.width <= 0 || hostRect.height <= 0)
        return true;
    float s = 0.9f * std::min(hostRect.width / size.x, hostRect.height / size.y);
    Vec3 centre = (lo + hi) * 0.5f;
    engine::Vec2 target = hostRect.center();
    Mat4 fit = glm::translate(
        Mat4(1), Vec3(target.x - s * centre.x, target.y - s * centre.y, -s * centre.z));
    fit = glm::scale(fit, Vec3(s));
    const Mat4 place = hostWorld * fit * turn * toHost;
    std::vector<const MeshItem*> items;
    for (MeshItem& item : modelItems_) {
        item.model = place * item.model;
        items.push_back(&item);
    }
    SetClip(false, {});
    Flush();
    glClear(GL_DEPTH_BUFFER_BIT);
    LightParams light;
    light.toLight = glm::normalize(Vec3(-0.45f, 0.75f, -0.6f));
    light.color = Vec3(0.8f);
    light.ambient = Vec3(0.55f, 0.56f, 0.6f);
    ViewParams view;
    view.viewProj = mvp_;
    view.eye = Vec3(0, 0, -1e5f);
    view.orthographic = true;
    view.pixelsPerUnit = 1;  // interface space is pixels
    scene_.DrawMeshes(*world_, items, view, light);
    return true;
}

void UiPass::DrawAdvert(const AdvertOverlay& ad, int width, int height) {
    Begin(OverlayProjection(width, height), false);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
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
    AddText(ad.title, title, titleRect, id, {0.2f, 0.22f, 0.3f, 1});

    const SpriteInfo* disc = sprites_.Find(SpriteAtlas::kDisc);
    float d = 130 * unit;
    engine::Vec2 c(w * 0.5f, panel.rect.y + ph * 0.45f);
    ImageShape track;
    track.rect = {c.x - d * 0.5f, c.y - d * 0.5f, d, d};
    track.sprite = disc ? disc : &sprites_.rounded();
    track.color = {0.85f, 0.85f, 0.88f, 1};
    AppendImage(vertices_, id, track);
    ImageShape progress = track;
    float left = std::clamp(ad.duration > 0 ? ad.secondsLeft / ad.duration : 0.f, 0.f, 1.f);
    progress.color = {0.99f, 0.67f, 0.16f, 1};
    progress.fillMethod = engine::FillMethod::Radial360;
    progress.fillOrigin = 2;
    progress.fillAmount = left;
    AppendImage(vertices_, id, progress);
    ImageShape hole = track;
    float dh = d * 0.74f;
    hole.rect = {c.x - dh * 0.5f, c.y - dh * 0.5f, dh, dh};
    hole.color = panel.color;
    AppendImage(vertices_, id, hole);

    TextStyle number;
    number.fontSize = 54 * unit;
    number.bold = true;
    int seconds = static_cast<int>(std::ceil(std::max(0.f, ad.secondsLeft)));
    AddText(std::to_string(seconds), number, track.rect, id, {0.2f, 0.22f, 0.3f, 1});

    TextStyle hint;
    hint.fontSize = 18 * unit;
    engine::UiRect hintRect{panel.rect.x, panel.rect.y + 16 * unit, pw, 40 * unit};
    AddText("Reward when the timer ends \u2713", hint, hintRect, id, {0.4f, 0.42f, 0.5f, 1});
    Flush();
}

void UiPass::EndFrame() {
    constexpr int kKeepFrames = 120;
    ++frame_;
    if (frame_ % kKeepFrames != 0) return;
    const size_t texts = textCache_.size();
    std::erase_if(textCache_,
                  [this](const auto& t) { return frame_ - t.second.lastUsed > kKeepFrames; });
    // A layout made later may take a dropped one's address.
    if (textCache_.size() != texts) ++textsForgotten_;
    std::erase_if(made_,
                  [this](const auto& m) { return frame_ - m.second.lastUsed > kKeepFrames; });
}

}  // namespace render
