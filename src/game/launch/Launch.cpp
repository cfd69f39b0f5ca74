#include "game/launch/Launch.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Send.h"
#include "game/launch/LaunchSteps.h"

namespace game {

void Launch::OnAwake() {
    engine::Log::Info("Launch: start-up begins");
    // The runner lives on this object so routines last the whole run. A runner made elsewhere
    // before us stays the one; adding a second would make it remove itself with our object.
    if (!gameObject()->GetComponent<CoDelegator>() && !CoDelegator::InstanceOrNull())
        gameObject()->AddComponent<CoDelegator>();
    auto& steps = world().Service<LaunchSteps>();
    if (steps.attachSoundMgr) steps.attachSoundMgr(*gameObject());
    // There is a single scene, so nothing is needed to keep this object across scene loads.
}

void Launch::Start() {
    auto& steps = world().Service<LaunchSteps>();
    if (steps.keepScreenOn) steps.keepScreenOn();
    initClient_ = CoDelegator::Instance().StartRoutine(InitClient(), "InitClient");
}

void Launch::OnDestroy() {
    // A runner on another object would otherwise resume start-up on a gone component.
    if (auto* runner = CoDelegator::InstanceOrNull()) runner->StopRoutine(initClient_);
}

Routine Launch::InitClient() {
    auto& steps = world().Service<LaunchSteps>();
    if (steps.openLoadingWindow) steps.openLoadingWindow();
    if (steps.loadTables) steps.loadTables();
    if (steps.tablesInit) co_await steps.tablesInit();
    InitLogic();
}

void Launch::InitLogic() {
    auto& steps = world().Service<LaunchSteps>();
    for (auto& init : steps.init)
        if (init) init();
    GameStateMgr::Instance().SwitchState(GameState::Main);
    Send::SendMsg(SendType::OpenGame);
    isInit = true;
    engine::Log::Info("init over");
}

void Launch::Update() {
    if (!isInit) return;
    auto& steps = world().Service<LaunchSteps>();
    for (auto& tick : steps.tick)
        if (tick) tick();
}

void Launch::OnApplicationFocus(bool focus) {
    if (focus) {
        Send::SendMsg(SendType::OpenGame);
    } else {
        Send::SendMsg(SendType::LeaveGame);
        Send::SendMsg(SendType::ShutDown);
    }
}

void Launch::OnApplicationQuit() {
    Send::SendMsg(SendType::LeaveGame);
    Send::SendMsg(SendType::ShutDown);
}

}  // namespace game
