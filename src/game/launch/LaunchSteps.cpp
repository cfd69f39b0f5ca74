/*
 * Holds the default start-up and frame work that Launch runs for a world. The constructor stores
 * small callables in slots indexed by InitStep and TickStep, and the Register functions for
 * chickens, transport, decoration and windows add more. Launch opens the loading window, loads the
 * tables, waits for tablesInit, then walks the init slots in index order and afterwards the tick
 * slots each frame.
 */
#include "game/launch/LaunchSteps.h"

#include "engine/World.h"
#include "engine/camera/Screen.h"
#include "game/core/ObjectPool.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/RateMgr.h"
#include "game/economy/ResearchMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/SpinMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/economy/TimeMgr.h"
#include "game/effects/CameraMgr.h"
#include "game/refdata/RefDataMgr.h"

namespace game {

namespace {
// Indexed by the numeric value of InitStep, so the order must match the enumeration: CoopMgr is 7
// and finds the eighth name. A name too few would still compile and leave an empty one at the end.
constexpr std::array<std::string_view, kInitStepCount> kInitNames{
    "SoundMgr",    "TimeMgr",   "ObjectPool", "GuideMgr",  "CameraMgr",
    "ResearchMgr", "RewardMgr", "CoopMgr",    "WorkerMgr", "GameMgr",
    "ChickenMgr",  "SceneMgr",  "TaskMgr",    "SpinMgr",   "RateMgr"};
// Follows TickStep, whose order differs from InitStep: WorkerMgr is 4 here but 8 there.
constexpr std::array<std::string_view, kTickStepCount> kTickNames{
    "TimeMgr", "GameMgr", "ChickenMgr", "SceneMgr", "WorkerMgr", "RewardMgr", "ResearchMgr"};

// The extra loading jobs after the tables; RefDataMgr has none, so this ends in its first step.
Routine TablesInit() {
    // Runs after InitBasic, because Launch calls loadTables before it awaits this routine. The
    // co_return below is what makes the function a coroutine.
    engine::World::Current().Service<RefDataMgr>().Init();
    co_return;
}
}  // namespace

// A value outside the enumeration gives an empty view: 15 fails the size test, and a negative
// value turns into a huge size_t and fails it too.
std::string_view ToString(InitStep step) {
    size_t i = static_cast<size_t>(step);
    return i < kInitNames.size() ? kInitNames[i] : std::string_view();
}

std::string_view ToString(TickStep step) {
    size_t i = static_cast<size_t>(step);
    return i < kTickNames.size() ? kTickNames[i] : std::string_view();
}

// The order of these assignments has no effect, as the enumeration index decides when a slot runs.
// Each lambda asks for its manager when called, not when the slots are built.
LaunchSteps::LaunchSteps() {
    // Filled as the managers exist; the others stay empty and are skipped.
    (*this)[InitStep::TimeMgr] = [] { TimeMgr::Instance().Init(); };
    (*this)[InitStep::ObjectPool] = [] { ObjectPool::Instance().Init(); };
    (*this)[InitStep::GuideMgr] = [] { GuideMgr::Instance().Init(); };
    (*this)[InitStep::CameraMgr] = [] { CameraMgr::Instance().Init(); };
    (*this)[InitStep::ResearchMgr] = [] { ResearchMgr::Instance().Init(); };
    (*this)[InitStep::RewardMgr] = [] { RewardMgr::Instance().Init(); };
    (*this)[InitStep::CoopMgr] = [] { CoopMgr::Instance().Init(); };
    (*this)[InitStep::GameMgr] = [] { GameMgr::Instance().Init(); };
    (*this)[InitStep::TaskMgr] = [] { TaskMgr::Instance().Init(); };
    (*this)[InitStep::SpinMgr] = [] { SpinMgr::Instance().Init(); };
    (*this)[InitStep::RateMgr] = [] { RateMgr::Instance().Init(); };

    (*this)[TickStep::TimeMgr] = [] { TimeMgr::Instance().Tick(); };
    (*this)[TickStep::GameMgr] = [] { GameMgr::Instance().Tick(); };
    (*this)[TickStep::RewardMgr] = [] { RewardMgr::Instance().Tick(); };
    (*this)[TickStep::ResearchMgr] = [] { ResearchMgr::Instance().Tick(); };

    keepScreenOn = [] { engine::Screen::Of(engine::World::Current()).SetNeverSleep(true); };
    loadTables = [] {
        engine::World& world = engine::World::Current();
        world.Service<RefDataMgr>().InitBasic(world.assets());
    };
    tablesInit = [] { return TablesInit(); };
}

}  // namespace game
