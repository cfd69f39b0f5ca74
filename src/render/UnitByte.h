#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {

// A 0-to-1 channel as the byte a vertex colour or a texel stores.
inline uint8_t UnitByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace render
