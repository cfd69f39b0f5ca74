/*
 * Draws seeded random numbers from one shared engine, so the same seed and the same calls repeat
 * the same results.
 */
#include "engine/Random.h"

namespace engine {

float Random::Value() {
    // 24 bits give every float step in [0, 1] and let 1 itself come up.
    constexpr uint32_t kSteps = (1u << 24) - 1;
    return static_cast<float>(engine_() >> 8 & kSteps) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The span is 64-bit because Range(INT_MIN, INT_MAX) covers 4294967295 values, too many for an
    // int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    uint64_t draw = (static_cast<uint64_t>(engine_()) << 32 | engine_()) % span;
    return static_cast<int>(min + static_cast<int64_t>(draw));
}

Vec3 Random::InsideUnitSphere() {
    // Points outside the ball are thrown away, which keeps the density even; about 52% of the
    // draws pass.
    for (;;) {
        Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace engine
