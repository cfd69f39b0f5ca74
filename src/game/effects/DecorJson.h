#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace engine {
class Component;
}

namespace game::decor {

// A 3-vector tuning value [x, y, z]; left as it is when missing, kept with a warning when
// malformed.
void ReadVec3(const nlohmann::json& values, const char* key, engine::Vec3& out,
              const engine::Component& owner);

}  // namespace game::decor
