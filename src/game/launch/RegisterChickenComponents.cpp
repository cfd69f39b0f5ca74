/*
 * Makes the chicken, egg and gift components known by name and gives ChickenMgr its turn in the
 * start-up and frame loops.
 */
#include "game/launch/RegisterChickenComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggBox.h"
#include "game/farm/EggEntity.h"
#include "game/farm/Gift.h"
#include "game/launch/LaunchSteps.h"

namespace game {

void RegisterChickenComponents(engine::World& world) {
    engine::ComponentRegistry& registry = world.registry();
    registry.Register<ChickenMgr>("ChickenMgr");
    registry.Register<ChickenEntity>("ChickenEntity");
    registry.Register<EggEntity>("EggEntity");
    registry.Register<EggBox>("EggBox");
    registry.Register<Gift>("Gift");

    auto& steps = world.Service<LaunchSteps>();
    // Each slot is tested on its own, so a replaced Init can go with the real Tick. By index, Init
    // runs after GameMgr's and before SceneMgr's.
    if (!steps[InitStep::ChickenMgr])
        steps[InitStep::ChickenMgr] = [] { ChickenMgr::Instance().Init(); };
    if (!steps[TickStep::ChickenMgr])
        steps[TickStep::ChickenMgr] = [] { ChickenMgr::Instance().Tick(); };
}

}  // namespace game
