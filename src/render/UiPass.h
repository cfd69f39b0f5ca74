#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "render/BufferRing.h"
#include "render/FontAtlas.h"
#include "render/GlProgram.h"
#include "render/SceneCollector.h"
#include "render/SpriteAtlas.h"
#include "render/TextLayout.h"
#include "render/UiGeometry.h"

namespace engine {
class Camera;
class GameObject;
class Graphic;
class World;
}  // namespace engine

namespace render {

class MeshLibrary;
class ScenePass;

// What the advert overlay shows while a simulated advert plays.
struct AdvertOverlay {
    float secondsLeft = 0;
    float duration = 5;
    std::string title = "Advertisement";
};

// Draws interface elements: screen-overlay canvases in their sort order (with clipping masks,
// opacity groups and 3D models inside elements), world-space canvases turned to face the camera,
// and loose texts and images in the scene.
class UiPass {
  public:
    UiPass(SpriteAtlas& sprites, FontAtlas& font, ScenePass& scene, MeshLibrary& meshes);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void DrawOverlay(engine::World& world, int width, int height);
    // These two gather their triangles; Flush draws what has been gathered.
    void DrawWorldCanvas(engine::World& world, const WorldCanvasItem& item,
                         const engine::Camera& camera, const engine::Mat4& viewProj);
    void DrawFlatGraphic(engine::World& world, const FlatGraphicItem& item,
                         const engine::Mat4& viewProj);
    void Flush();
    void DrawAdvert(const AdvertOverlay& advert, int width, int height);
    // Forgets text layouts that were not used for a while.
    void EndFrame();

    int drawCalls() const { return drawCalls_; }
    void BeginFrame() {
        drawCalls_ = 0;
        buffers_.BeginFrame();
    }

  private:
    enum class Space { Overlay, World };
    struct Context {
        engine::Mat4 parentWorld{1};
        float alpha = 1;
    };

    void VisitElement(engine::GameObject& object, const Context& parent, bool groupRoot,
                      Space space);
    // loose: outside any canvas, where texts run on in one line.
    void AddGraphic(engine::Graphic& graphic, const engine::Mat4& toWorld, float alpha, Space space,
                    bool loose = false);
    // owner, when given, keeps the triangles until the text, its place or colour changes.
    void AddText(const std::string& text, const TextStyle& style, const engine::UiRect& rect,
                 const engine::Mat4& toWorld, const engine::Color& color,
                 const engine::Graphic* owner = nullptr);
    // The image's triangles, kept per graphic until its shape or place changes.
    void AddImage(const engine::Graphic& owner, const engine::Mat4& toWorld,
                  const ImageShape& shape);
    bool DrawModel(engine::GameObject& object, const engine::Mat4& hostWorld,
                   const engine::UiRect& hostRect);
    void SetClip(bool on, const engine::UiRect& clip);
    void Begin(const engine::Mat4& mvp, bool depthTest);

    SpriteAtlas& sprites_;
    FontAtlas& font_;
    ScenePass& scene_;
    MeshLibrary& meshes_;
    SceneCollector models_;
    engine::World* world_ = nullptr;
    int width_ = 0, height_ = 0;
    float time_ = 0;

    GlProgram program_;
    int uMvp_ = -1;
    unsigned vao_ = 0, spriteTexture_ = 0, fontTexture_ = 0;
    BufferRing buffers_;
    std::vector<UiVertex> vertices_;
    engine::Mat4 mvp_{1};
    bool depthTest_ = false;
    bool clipOn_ = false;
    engine::UiRect clip_;
    std::string error_;
    int drawCalls_ = 0;

    struct CachedText {
        TextLayoutResult layout;
        int lastUsed = 0;
    };
    std::unordered_map<std::string, CachedText> textCache_;
    int textsForgotten_ = 0;  // counts the times text layouts were dropped
    // The triangles each graphic gave last, and what they were made from: most elements keep
    // their place and look from one frame to the next. Keyed by address only; the inputs are
    // compared in full, so a new graphic at an old address is never shown the old triangles.
    struct Made {
        ImageShape shape;
        const CachedText* text = nullptr;
        int textsForgotten = 0;
        engine::Color color;
        engine::Mat4 toWorld{1};
        std::vector<UiVertex> vertices;
        int lastUsed = 0;
    };
    std::unordered_map<const engine::Graphic*, Made> made_;
    int frame_ = 0;
    std::string keyScratch_;
    std::vector<MeshItem> modelItems_;
};

}  // namespace render
