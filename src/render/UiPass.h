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

    // The interface is recorded first, without GL (on any one thread, while nothing else touches
    // the world), then drawn: Replay draws the commands between two marks, in order.
    void BeginRecording();
    size_t Mark() const { return commands_.size(); }
    void DrawOverlay(engine::World& world, int width, int height);
    // These two gather their triangles; Flush ends the gathered run as one command.
    void DrawWorldCanvas(engine::World& world, const WorldCanvasItem& item,
                         const engine::Camera& camera, const engine::Mat4& viewProj);
    void DrawFlatGraphic(engine::World& world, const FlatGraphicItem& item,
                         const engine::Mat4& viewProj);
    void Flush();
    // Forgets text layouts that were not used for a while.
    void EndFrame();

    // At the start of each frame's drawing: counters back to zero, per-frame buffers free.
    void BeginDrawing() {
        drawCalls_ = 0;
        buffers_.BeginFrame();
    }
    void Replay(size_t from, size_t to);
    // Recorded and drawn at once, over whatever the frame drew.
    void DrawAdvert(const AdvertOverlay& advert, int width, int height);
    int drawCalls() const { return drawCalls_; }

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
    // What Replay draws: a run of triangles under one view, depth test and clip, or a model
    // inside an element (over a cleared depth buffer).
    struct Command {
        enum class Kind { Triangles, Model } kind = Kind::Triangles;
        engine::Mat4 mvp{1};
        bool depthTest = false;
        bool clipOn = false;
        engine::UiRect clip;
        size_t first = 0, count = 0;  // vertices_, or modelItems_ for a model
    };
    void DrawTriangles(const Command& command, size_t base);
    void DrawModelCommand(const Command& command);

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
    size_t runStart_ = 0;  // where the run not yet ended by Flush starts
    std::vector<Command> commands_;
    engine::Mat4 mvp_{1};
    bool depthTest_ = false;
    bool clipOn_ = false;
    engine::UiRect clip_;
    std::string error_;
    int drawCalls_ = 0;

    UiGraphicCache graphics_;
    UiNodes nodes_;
    std::vector<MeshItem> modelItems_;  // every model's shapes this frame, placed
    std::vector<MeshItem> modelScratch_;
    std::vector<const MeshItem*> modelPointers_;
    std::vector<engine::Canvas*> canvases_;
};

}  // namespace render
