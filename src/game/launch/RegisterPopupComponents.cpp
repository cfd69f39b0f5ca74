/*
 * Registers the pop-up windows and the task entry by name, then passes the same world on to the
 * decoration and sound registration.
 */
#include "game/launch/RegisterPopupComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "game/launch/RegisterDecorComponents.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/LevelWindow.h"
#include "game/ui/MissionItem.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/NewChickenWindow.h"
#include "game/ui/OfflineWindow.h"
#include "game/ui/RateWindow.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/ShopWindow.h"
#include "game/ui/SpinWindow.h"
#include "game/ui/TaskWindow.h"

namespace game {

void RegisterPopupComponents(engine::World& world) {
    engine::ComponentRegistry& r = world.registry();
    r.Register<LevelWindow>("LevelWindow");
    r.Register<OfflineWindow>("OfflineWindow");
    r.Register<FlyRewardWindow>("FlyRewardWindow");
    r.Register<NewChickenWindow>("NewChickenWindow");
    r.Register<TaskWindow>("TaskWindow");
    r.Register<MissionItem>("MissionItem");
    r.Register<SpinWindow>("SpinWindow");
    r.Register<RateWindow>("RateWindow");
    r.Register<SettingsWindow>("SettingsWindow");
    r.Register<ShopWindow>("ShopWindow");
    r.Register<MsgTipWindow>("MsgTipWindow");
    // StartGame reaches the decoration components through this call. It takes the world rather
    // than the registry because it also fills the sound slots in LaunchSteps, which would
    // otherwise stay empty on this path.
    RegisterDecorComponents(world);
}

}  // namespace game
