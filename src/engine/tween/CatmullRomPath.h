#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

// A uniform Catmull-Rom curve through control points in 3D, walked by distance: resolution
// samples per segment measure its length, so equal steps of the fraction cover about equal
// distances. The ends are extended by mirroring, so the curve starts and ends on its points.
class CatmullRomPath {
  public:
    CatmullRomPath() = default;
    CatmullRomPath(std::vector<Vec3> points, int resolution);

    const std::vector<Vec3>& points() const { return points_; }
    int resolution() const { return resolution_; }
    float Length() const { return lengths_.empty() ? 0.f : lengths_.back(); }

    // The point at a fraction (0 ... 1, clamped) of the length; control points are hit exactly
    // at the fraction of the length up to them.
    Vec3 PointAt(float fraction) const;
    // The fraction of the length at which the curve passes control point i.
    float FractionAtPoint(int i) const;
    // The curve itself: segment i runs from point i (s = 0) to point i + 1 (s = 1).
    Vec3 Evaluate(int segment, float s) const;

  private:
    std::vector<Vec3> points_;
    int resolution_ = 1;
    std::vector<float> lengths_;  // length up to sample k, sample k at parameter k / resolution
};

}  // namespace engine
