#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "render/MeshBuilder.h"

namespace render {

// A corner of a shape already placed in the world, as the mesh shader reads it.
struct BakedVertex {
    float x, y, z;
    float nx, ny, nz;
    uint8_t r, g, b, a;
    float emission, unlit;
    float u, v;  // place on a blob shadow's disc, -0.5 to 0.5
};

// Where a batch is seen from, so that faces turned away are left out before the GPU sees them.
struct Viewer {
    engine::Vec3 eye{0, 0, 0};
    engine::Vec3 forward{0, 0, 1};
    bool orthographic = false;
    // Keep the faces turned away instead (the hull behind an outline).
    bool keepBack = false;
    bool FacesViewer(const engine::Vec3& corner, const engine::Vec3& faceNormal) const {
        float d = orthographic ? glm::dot(faceNormal, forward) : glm::dot(faceNormal, corner - eye);
        return keepBack ? d > 0 : d < 0;
    }
};

// Many shapes in one vertex and index list, so that a whole pass is one draw call. Shapes are
// taken to the world on the CPU: for hundreds of small low-poly shapes that is cheaper than
// instancing, and much cheaper on a software rasteriser.
class MeshBatch {
  public:
    void Clear();
    // A mesh through model in one colour. Mirrored placements get their corners swapped so that
    // the outside stays the front. With inflate > 0 each corner moves that far out along its
    // outline normal (in world units): the hull an outline is drawn from.
    // With a viewer, only the triangles it sees are kept.
    void Add(const MeshData& mesh, const engine::Mat4& model, const engine::Color& color,
             float emission, bool unlit, float inflate = 0, const Viewer* viewer = nullptr);
    // A flat disc of radius 0.5 in the x-z plane through model; u, v run across it.
    void AddBlob(const engine::Mat4& model, const engine::Color& color);
    // A square facing the viewer (right and up are the camera's), size wide, at centre.
    void AddBillboard(engine::Vec3 centre, float size, engine::Vec3 right, engine::Vec3 up,
                      const engine::Color& color);

    const std::vector<BakedVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }

  private:
    std::vector<BakedVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace render
