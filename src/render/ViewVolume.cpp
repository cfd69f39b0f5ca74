#include "render/ViewVolume.h"

#include <cmath>

#include <glm/gtc/matrix_access.hpp>

namespace render {

using engine::Vec3;
using engine::Vec4;

ViewVolume::ViewVolume(const engine::Mat4& m) {
    const Vec4 row[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    // -w <= x, y, z <= w in clip space.
    for (int axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = row[3] + row[axis];
        planes_[axis * 2 + 1] = row[3] - row[axis];
    }
    for (Vec4& p : planes_) {
        float length = glm::length(Vec3(p));
        // A view that cannot be told (a broken matrix) leaves everything in.
        if (!(length > 0) || !std::isfinite(length + p.w)) everything_ = true;
        p /= length;
    }
}

bool ViewVolume::MaySee(Vec3 centre, float radius) const {
    if (everything_ || !std::isfinite(radius) || !std::isfinite(centre.x + centre.y + centre.z))
        return true;
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

bool ViewVolume::MaySee(const MeshData& mesh, const engine::Mat4& model, float grow) const {
    const glm::mat3 linear(model);
    // No direction is stretched more than this (the Frobenius norm bounds the largest).
    const float stretch =
        std::sqrt(glm::dot(linear[0], linear[0]) + glm::dot(linear[1], linear[1]) +
                  glm::dot(linear[2], linear[2]));
    const Vec3 middle = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    const float reach = glm::length(mesh.boundsMax - middle) * stretch + std::max(grow, 0.f);
    return MaySee(Vec3(model * Vec4(middle, 1)), reach);
}

}  // namespace render
