/*
 * Builds shadow and particle squares on the CPU, each as four corners in world space and two
 * triangles appended to shared lists. The indices count from the start of the whole vertex list,
 * so the two lists have to be cleared and drawn together.
 */
#include "render/MeshBatch.h"
#include "render/UnitByte.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {

using engine::Vec3;

void MeshBatch::Clear() {
    vertices_.clear();
    indices_.clear();
}

void MeshBatch::AddBlob(const engine::Mat4& model, const engine::Color& color) {
    // Taken before the corners go in: with 8 vertices present, the triangles are 8, 9, 10 and 8,
    // 10, 11.
    const auto base = static_cast<uint32_t>(vertices_.size());
    const uint8_t r = UnitByte(color.r), g = UnitByte(color.g), b = UnitByte(color.b),
                  a = UnitByte(color.a);
    const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const auto& c : corners) {
        // The 1 in w lets the model's translation act on the corner.
        Vec3 p(model * engine::Vec4(c[0], 0, c[1], 1));
        vertices_.push_back({p.x, p.y, p.z, r, g, b, a, c[0], c[1]});
    }
    // Drawn without face culling, so the corner order does not matter.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBatch::AddBillboard(Vec3 centre, float size, Vec3 right, Vec3 up,
                             const engine::Color& color) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    const uint8_t r = UnitByte(color.r), g = UnitByte(color.g), b = UnitByte(color.b),
                  a = UnitByte(color.a);
    const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const auto& c : corners) {
        // The size is the true width only if right and up have unit length: size 2 then reaches 1
        // to either side of the centre.
        Vec3 p = centre + (right * c[0] + up * c[1]) * size;
        vertices_.push_back({p.x, p.y, p.z, r, g, b, a, c[0], c[1]});
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace render
