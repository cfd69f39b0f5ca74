#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/ScenePass.h"
#include "render/UiPass.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace render {

class FontAtlas;
class MeshLibrary;
class SpriteAtlas;

struct RendererOptions {
    std::string assetRoot;  // sprites come from <assetRoot>/Atlas
    std::string regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string fallbackFont;  // characters the two lack; empty for none
    int glyphPixels = 40;
};

struct FrameStats {
    int cameras = 0;
    int shapes = 0;
    int drawCalls = 0;
};

// Draws what a world's scene holds: every enabled camera by depth (its clear, culling layers,
// shapes, shadows, particles, world-space canvases and loose texts), then the screen-overlay
// canvases. It only reads the scene. Needs a current OpenGL 3.3 core context for its whole life,
// on the thread that makes it; only Collect may run on another.
class Renderer {
  public:
    // Null (with the reason) when the GL objects cannot be made. A missing font only logs: the
    // game still draws, without text.
    static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame into the current framebuffer of width x height pixels: Collect, then Draw.
    void Render(engine::World& world, int width, int height);
    // Everything but the GL calls: the walk over the scene and the interface's triangles. It may
    // run on another thread while nothing else touches the world or the renderer (the previous
    // frame's swap, say).
    void Collect(engine::World& world, int width, int height);
    // Draws the frame Collect found, with the world as it was then.
    void Draw();
    // The simulated advert over everything, after Render in the same frame.
    void DrawAdvert(const AdvertOverlay& advert, int width, int height);
    // The frame drawn so far, RGBA with the top row first, alpha opaque.
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
    // Logs the first GL error seen (once per run); true when there was one.
    bool CheckErrors();
    // Waits until everything drawn so far is on screen (for timing frames).
    void Finish();

    const FrameStats& stats() const { return stats_; }
    // Every shape at its finest mesh, spheres too (off by default): the picture the cheaper
    // ways of drawing small shapes are checked against.
    void SetFinestMeshes(bool on) { finestMeshes_ = on; }
    // Square shapes as two triangles each, even where a point would do (off by default): the
    // way shapes at the edges of the view are drawn, checked on all of them.
    void SetSquaresAsTriangles(bool on) { squaresAsTriangles_ = on; }

  private:
    Renderer();
    // One camera's part of the frame, found by Collect.
    struct CameraPass {
        const engine::Camera* camera = nullptr;
        ViewParams view;
        ScenePass::Prepared opaque, transparent;
        MeshBatch shadows;
        size_t interfaceFrom = 0, interfaceTo = 0;  // its world-space interface, recorded
    };
    void PrepareScene(engine::World& world, const LightParams& light, CameraPass& pass);
    ViewParams ViewOf(const engine::Camera& camera) const;
    void RecordFlats(engine::World& world, const CameraPass& pass);

    std::unique_ptr<SpriteAtlas> sprites_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<MeshLibrary> meshes_;
    std::unique_ptr<ScenePass> scene_;
    std::unique_ptr<UiPass> ui_;
    SceneCollector collector_;
    SceneDrawList list_;
    std::vector<CameraPass> passes_;  // kept from frame to frame for their buffers
    size_t passCount_ = 0;
    std::vector<const MeshItem*> meshItems_;
    std::vector<const ShadowItem*> shadowItems_;
    size_t overlayFrom_ = 0, overlayTo_ = 0;
    int width_ = 1, height_ = 1;
    // A world-space canvas or loose graphic, by its depth from the camera.
    struct Flat {
        float depth;
        const WorldCanvasItem* canvas;
        const FlatGraphicItem* graphic;
    };
    std::vector<Flat> flats_;
    FrameStats stats_;
    bool errorLogged_ = false;
    bool finestMeshes_ = false;
    bool squaresAsTriangles_ = false;
};

}  // namespace render
