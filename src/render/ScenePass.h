#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "render/BufferRing.h"
#include "render/GlProgram.h"
#include "render/InstanceBatch.h"
#include "render/MeshBatch.h"
#include "render/MeshBuffers.h"
#include "render/MeshLibrary.h"
#include "render/SceneCollector.h"

namespace engine {
class World;
}

namespace render {

struct LightParams {
    engine::Vec3 toLight{-0.35f, 0.8f, -0.45f};  // unit vector towards the light
    engine::Vec3 color{1, 1, 1};
    engine::Vec3 ambient{0.45f, 0.47f, 0.55f};
    static LightParams From(const SceneLight& light);
};

// Where shapes are seen from: for ordering transparent ones and choosing the mesh detail.
struct ViewParams {
    engine::Mat4 viewProj{1};
    engine::Vec3 eye{0, 0, 0};
    engine::Vec3 forward{0, 0, 1};
    engine::Vec3 up{0, 1, 0};
    bool orthographic = false;
    // Small opaque spheres, boxes, cylinders and cones drawn as pixel-shaded squares rather
    // than meshes.
    bool shapeSquares = false;
    // Those squares as points where they can be, the cheapest primitive.
    bool squarePoints = true;
    // Every shape at its finest mesh, whatever its size on screen.
    bool finestMeshes = false;
    // Pixels per world unit: at distance 1 for a perspective view, everywhere for an orthographic.
    float pixelsPerUnit = 1000;
    // The viewport's size in pixels.
    engine::Vec2 viewport{1, 1};
};

// Draws the 3D part of the scene for one view: opaque shapes, outlines, blob shadows,
// transparent shapes back to front, particles. Small opaque primitives may be drawn as squares
// shaded per pixel (see ViewParams::shapeSquares). Shapes are instances of meshes kept on the GPU,
// one draw call per mesh; shadows and particles are one batched draw call each.
class ScenePass {
  public:
    explicit ScenePass(MeshLibrary& meshes);
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The primitives drawn as squares (sphere, box, cylinder, cone).
    static constexpr int kSquareShapes = 4;
    // What drawing a list of shapes takes, worked out by Prepare without GL (so on any one
    // thread while nothing else touches the world or this pass) and drawn by Draw.
    struct Prepared {
        bool any = false;  // there were shapes to look at
        ViewParams view;
        LightParams light;
        InstanceBatch opaque, hulls, transparent;
        std::array<std::vector<MeshInstance>, kSquareShapes> points, corners;
    };
    // Opaque shapes and their outlines, then transparent ones, farthest first.
    void Prepare(engine::World& world, const std::vector<const MeshItem*>& items,
                 const ViewParams& view, const LightParams& light, Prepared& out);
    void Draw(const Prepared& prepared);
    // Prepare and Draw at once.
    void DrawMeshes(engine::World& world, const std::vector<const MeshItem*>& items,
                    const ViewParams& view, const LightParams& light);
    // The blobs, each shadow once, without GL; then drawn.
    void PrepareShadows(const std::vector<const ShadowItem*>& items, MeshBatch& out);
    void DrawShadows(const MeshBatch& blobs, const ViewParams& view);
    void DrawParticles(const std::vector<const ParticleItem*>& items, const ViewParams& view,
                       engine::Vec3 right, engine::Vec3 up);

    int drawCalls() const { return drawCalls_; }
    // At the start of each frame: counters back to zero, per-frame buffers free again.
    void BeginFrame() {
        drawCalls_ = 0;
        buffers_.BeginFrame();
    }

  private:
    enum Mode { kLit = 0, kFlat = 1, kBlob = 2, kParticle = 3, kSquares = 4 };
    // A program for each square shape after the other modes'.
    static constexpr int kPrograms = kSquares + kSquareShapes;
    struct Entry {
        const MeshItem* item;
        const MeshData* mesh;
        int detail;
        float depth;
        float pixels;  // its largest stretch on the screen
    };
    struct Program {
        GlProgram program;
        int viewProj = -1, toLight = -1, lightColor = -1, ambient = -1;
        // Squares only.
        int eye = -1, forward = -1, up = -1, orthographic = -1;
        int viewport = -1, quads = -1, rayFrom = -1, rayAlong = -1;
    };
    // Uses the program (a mode, or kSquares plus a square shape) with the view and light; false
    // when it did not build.
    bool Use(int program, const ViewParams& view, const LightParams& light);
    void Draw(const MeshBatch& batch, Mode mode, const ViewParams& view, const LightParams& light);
    void Draw(const InstanceBatch& batch, Mode mode, const ViewParams& view,
              const LightParams& light);

    MeshLibrary& meshes_;
    MeshBuffers gpuMeshes_;
    // The square shape a shape is drawn as, finding itself per pixel; -1 for its mesh.
    static int SquareShape(const MeshItem& item, int detail, float depth, float size,
                           const ViewParams& view);
    void PrepareSquares(const ViewParams& view, Prepared& out) const;
    void DrawSquares(const Prepared& prepared);
    // Whether a square shape can be a point: its centre in view (a point is dropped whole
    // otherwise) and its square within the largest point.
    bool AsPoint(const Entry& entry, const ViewParams& view) const;

    // Two triangles for every four corners, as many as the most squares drawn so far.
    const std::vector<uint32_t>& QuadIndices(size_t quads);

    Program programs_[kPrograms];
    float largestPoint_ = 1;
    std::vector<uint32_t> quadIndices_;
    unsigned vao_ = 0, instancedVao_ = 0, squaresVao_ = 0;
    BufferRing buffers_;
    MeshBatch batch_;
    Prepared prepared_;  // for DrawMeshes
    std::vector<Entry> opaque_, transparent_;
    std::array<std::vector<Entry>, kSquareShapes> squares_;
    std::vector<const ShadowItem*> distinct_;
    std::string error_;
    int drawCalls_ = 0;
};

}  // namespace render
