#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class World;
}

namespace game {

// Puts the game into a fresh world: registers the game's component types and creates the
// start-up object, which brings everything else up over the next frames.
void StartGame(engine::World& world);

// True once the start-up has finished and the farm runs (the state report's "launched").
bool IsLaunched(engine::World& world);

// Adds the game's keys to the script driver's state report.
void WriteState(engine::World& world, nlohmann::json& state);

}  // namespace game
