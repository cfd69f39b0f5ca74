#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace render {

// A corner already placed in the world, as the shadow and particle shader reads it.
struct BakedVertex {
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;  // place on a blob shadow's disc, -0.5 to 0.5
};

// Flat shapes made fresh every frame (blob shadows, particles) in one vertex and index list, so
// that a whole pass is one draw call.
class MeshBatch {
  public:
    void Clear();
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
