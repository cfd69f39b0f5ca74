/*
 * Registers the transport components by name and hooks WorkerMgr and SceneMgr into the start-up
 * and frame loops.
 */
#include "game/launch/RegisterTransportComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "game/farm/SceneMgr.h"
#include "game/farm/Worker.h"
#include "game/farm/WorkerMgr.h"
#include "game/launch/LaunchSteps.h"

namespace game {

namespace {
// The slot comes by reference, so the assignment lands in the world's LaunchSteps; a callable
// already there wins.
void FillIfEmpty(std::function<void()>& slot, std::function<void()> step) {
    if (!slot) slot = std::move(step);
}
}  // namespace

void RegisterTransportComponents(engine::World& world) {
    world.registry().Register<SceneMgr>("SceneMgr");
    world.registry().Register<Worker>("Worker");

    // WorkerMgr initialises before SceneMgr, but SceneMgr ticks first; the enumerations set this,
    // not the order of these calls.
    auto& steps = world.Service<LaunchSteps>();
    FillIfEmpty(steps[InitStep::WorkerMgr], [] { WorkerMgr::Instance().Init(); });
    FillIfEmpty(steps[InitStep::SceneMgr], [] { SceneMgr::Instance().Init(); });
    FillIfEmpty(steps[TickStep::SceneMgr], [] { SceneMgr::Instance().Tick(); });
    FillIfEmpty(steps[TickStep::WorkerMgr], [] { WorkerMgr::Instance().Tick(); });
}

}  // namespace game
