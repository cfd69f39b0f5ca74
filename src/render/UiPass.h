#pragma once

#include <string>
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
#include "render/UiGraphicCache.h"
#include "render/UiNodes.h"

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
    // What an element passes down to its children: worked out once on the way down instead of
    // by every graphic walking up to the root.
    struct Context {
        engine::Mat4 world{1};  // where it draws, its pose included
        float alpha = 1;        // the poses' fading down to here
        float groupAlpha = 1;   // the opacity groups' alpha here
        bool hasRect = false;
        engine::UiRect rect;  // its own rectangle, when it has one
        bool clipped = false;
        engine::UiRect clip;  // overlay only: the screen part the masks leave
    };

    // The context a canvas root's parent gives it.
    static Context RootContext(const engine::GameObject& root, const engine::Mat4& parentWorld);
    void VisitElement(engine::GameObject& object, const Context& parent, bool groupRoot,
                      Space space);
    // loose: outside any canvas, where texts run on in one line.
    void AddGraphic(const UiNode::Drawn& drawn, const Context& here, Space space,
                    bool loose = false);
    void AddImage(const engine::Image& image, const engine::UiRect& rect,
                  const engine::Mat4& toWorld, const engine::Color& color);
    void AddText(const engine::Text& text, const engine::UiRect& rect, const engine::Mat4& toWorld,
                 const engine::Color& color, bool loose);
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

    UiGraphicCache graphics_;
    UiNodes nodes_;
    std::vector<MeshItem> modelItems_;
    std::vector<engine::Canvas*> canvases_;
};

}  // namespace render
