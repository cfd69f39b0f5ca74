#pragma once

#include "engine/Math.h"

namespace engine {

// A half-line in world space. The direction is kept at unit length (zero stays zero, and a
// query along a zero direction finds nothing), so distances along the ray are world units.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vec3& origin, const Vec3& direction);

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
