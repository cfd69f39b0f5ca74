/*
 * Assembles the game inside a world and answers questions about its state. StartGame first fills
 * the component registry and the world's LaunchSteps, then instantiates the farm scene, and last
 * creates the Launch object, whose routine runs those steps. IsLaunched and WriteState only read:
 * they look up what the world holds and add it to the JSON report.
 */
#include "game/launch/GameBoot.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/ads/TaviSDKBundleBehaviour.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameStateMgr.h"
#include "game/core/TimerUpdate.h"
#include "game/economy/EconomyState.h"
#include "game/economy/ProgressState.h"
#include "game/farm/FarmState.h"
#include "game/farm/TransportState.h"
#include "game/launch/Launch.h"
#include "game/launch/RegisterChickenComponents.h"
#include "game/launch/RegisterEffectsComponents.h"
#include "game/launch/RegisterPopupComponents.h"
#include "game/launch/RegisterTransportComponents.h"
#include "game/launch/RegisterWindowComponents.h"
#include "game/persistence/LocalDataBufferDriver.h"
#include "game/ui/RuleListeners.h"
#include "game/ui/WindowState.h"

namespace game {

namespace {
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<Launch>("Launch");
    registry.Register<CoDelegator>("CoDelegator");
    registry.Register<TimerUpdate>("TimerUpdate");
    registry.Register<LocalDataBufferDriver>("LocalDataBufferDriver");
    registry.Register<TaviSDKBundleBehaviour>("TaviSDKBundleBehaviour");
}
}  // namespace

// The order matters: the registrations precede the scene, whose assets name components by string,
// and they also fill LaunchSteps slots. Launch uses attachSoundMgr as it awakes, so the slots have
// to be in place before that component is added. A missing farm scene is logged and start-up still
// goes on.
void StartGame(engine::World& world) {
    RegisterGameComponents(world.registry());
    RegisterChickenComponents(world);
    RegisterTransportComponents(world);
    RegisterWindowComponents(world);
    RegisterPopupComponents(world);
    ListenToRules(world);
    RegisterEffectsComponents(world.registry());
    // The farm: the managers placed in it are found there rather than made anew.
    if (!world.Instantiate("scene/Farm")) engine::Log::Error("the farm scene is missing");
    // Frames from here on run the start-up sequence.
    world.CreateObject("Launch")->AddComponent<Launch>();
    // The publisher bundle starts analytics and adverts as soon as its object exists.
    world.CreateObject("TaviSDKBundle")->AddComponent<TaviSDKBundleBehaviour>();
}

// False both when the scene has no Launch and while its start-up routine is still running, since
// isInit is set at the end of InitLogic.
bool IsLaunched(engine::World& world) {
    Launch* launch = FindInScene<Launch>(world);
    return launch != nullptr && launch->isInit;
}

// Usable before start-up has finished: without a GameStateMgr service the reported state stays
// GameState::None.
void WriteState(engine::World& world, nlohmann::json& state) {
    state["launched"] = IsLaunched(world);
    GameState current = GameState::None;
    if (auto* states = world.FindService<GameStateMgr>()) current = states->curState();
    state["gameState"] = std::string(ToString(current));
    WriteEconomyState(state);
    WriteProgressState(state);
    WriteFarmState(state);
    WriteTransportState(state);
    WriteWindowState(state);
}

}  // namespace game
