#include "engine/physics/Ray.h"

#include <cmath>

namespace engine {

Ray::Ray(const Vec3& o, const Vec3& d) : origin(o), direction(0, 0, 0) {
    float len2 = glm::dot(d, d);
    if (!(len2 > 1e-24f) || !std::isfinite(len2)) return;
    // Already unit (as cameras build them): keep the exact value.
    direction = std::abs(len2 - 1.f) < 1e-7f ? d : d / std::sqrt(len2);
}

}  // namespace engine
