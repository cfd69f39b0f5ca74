#pragma once

namespace engine {
class World;
}

namespace game {

// Registers "ChickenMgr", "ChickenEntity", "EggEntity", "EggBox" and "Gift" by name for the
// scene assets, and puts ChickenMgr into its start-up and frame slots (slots already filled, by
// a test, are kept).
void RegisterChickenComponents(engine::World& world);

}  // namespace game
