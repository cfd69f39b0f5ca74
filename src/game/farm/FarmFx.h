#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace game {

// Takes a pooled effect, puts it at pos, plays every particle effect in it and returns it to
// the pool after returnAfter seconds. Null (logged by the pool) when the template is missing.
engine::GameObject* PlayPooledEffect(const std::string& group, const std::string& name,
                                     const engine::Vec3& pos, float returnAfter);

}  // namespace game
