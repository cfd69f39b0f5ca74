#include "game/GameBoot.h"

#include <nlohmann/json.hpp>

#include "engine/World.h"

namespace game {

void StartGame(engine::World& /*world*/) {}

void WriteState(engine::World& /*world*/, nlohmann::json& /*state*/) {}

}  // namespace game
