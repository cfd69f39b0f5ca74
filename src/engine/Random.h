#pragma once

#include <cstdint>
#include <random>

#include "engine/Math.h"

namespace engine {

// Seedable random numbers: float ranges include both ends, int ranges exclude the upper end.
class Random {
  public:
    explicit Random(uint32_t seed = 1) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }

    // In [0, 1], both ends included.
    float Value();
    float Range(float min, float max);
    // In [min, max); min when the range is empty.
    int Range(int min, int max);
    Vec3 InsideUnitSphere();
    Vec2 InsideUnitCircle();

  private:
    std::mt19937 engine_;
};

}  // namespace engine
