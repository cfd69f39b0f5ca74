#include "render/MeshBatch.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::Vec3;

namespace {
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

void MeshBatch::Clear() {
    vertices_.clear();
    indices_.clear();
}

void MeshBatch::Add(const MeshData& mesh, const engine::Mat4& model, const engine::Color& color,
                    float emission, bool unlit, float inflate, const Viewer* viewer) {
    const glm::mat3 linear(model);
    const float det = glm::determinant(linear);
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const Vec3 origin(model[3]);
    const auto base = static_cast<uint32_t>(vertices_.size());
    const uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    const float flat = unlit ? 1.f : 0.f;
    for (const MeshVertex& v : mesh.vertices) {
        Vec3 p = linear * v.position + origin;
        Vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        n = len > 0 ? n / len : Vec3(0, 1, 0);
        if (inflate > 0) {
            Vec3 o = normalMatrix * v.outlineNormal;
            float ol = glm::length(o);
            if (ol > 0) p += o / ol * inflate;
        }
        vertices_.push_back({p.x, p.y, p.z, n.x, n.y, n.z, r, g, b, a, emission, flat, 0, 0});
    }
    const bool mirrored = det < 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t i0 = base + mesh.indices[i], i1 = base + mesh.indices[i + 1],
                 i2 = base + mesh.indices[i + 2];
        if (mirrored) std::swap(i1, i2);
        if (viewer) {
            Vec3 a(vertices_[i0].x, vertices_[i0].y, vertices_[i0].z);
            Vec3 b(vertices_[i1].x, vertices_[i1].y, vertices_[i1].z);
            Vec3 c(vertices_[i2].x, vertices_[i2].y, vertices_[i2].z);
            if (!viewer->FacesViewer(a, glm::cross(b - a, c - a))) continue;
        }
        indices_.insert(indices_.end(), {i0, i1, i2});
    }
}

void MeshBatch::AddBlob(const engine::Mat4& model, const engine::Color& color) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    const uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const auto& c : corners) {
        Vec3 p(model * engine::Vec4(c[0], 0, c[1], 1));
        vertices_.push_back({p.x, p.y, p.z, 0, 1, 0, r, g, b, a, 0, 1, c[0], c[1]});
    }
    // Drawn without face culling, so the corner order does not matter.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBatch::AddBillboard(Vec3 centre, float size, Vec3 right, Vec3 up,
                             const engine::Color& color) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    const uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const auto& c : corners) {
        Vec3 p = centre + (right * c[0] + up * c[1]) * size;
        vertices_.push_back({p.x, p.y, p.z, 0, 0, -1, r, g, b, a, 0, 1, c[0], c[1]});
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace render
