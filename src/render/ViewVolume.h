#pragma once

#include <array>

#include "engine/Math.h"
#include "render/MeshBuilder.h"

namespace render {

// The space a view shows, as the six planes of its clip volume: shapes wholly outside it are
// left out before the GPU spends any work on their corners.
class ViewVolume {
  public:
    explicit ViewVolume(const engine::Mat4& viewProj);
    // False only when the ball lies wholly outside, so that nothing of it could show.
    bool MaySee(engine::Vec3 centre, float radius) const;
    // The same for a mesh through model, its corners pushed out by up to grow (outlines).
    bool MaySee(const MeshData& mesh, const engine::Mat4& model, float grow = 0) const;

  private:
    std::array<engine::Vec4, 6> planes_;  // inside where dot(xyz, p) + w >= 0, xyz of length 1
    bool everything_ = false;
};

}  // namespace render
