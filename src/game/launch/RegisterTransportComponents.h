#pragma once

namespace engine {
class World;
}

namespace game {

// Registers "SceneMgr" and "Worker" by name for the scene assets, and puts WorkerMgr and
// SceneMgr into their start-up and frame slots (slots already filled, by a test, are kept).
void RegisterTransportComponents(engine::World& world);

}  // namespace game
