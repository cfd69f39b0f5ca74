#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "game/core/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

// The managers whose Init runs at start-up, in this order. Later managers rely on the earlier
// ones being initialised.
enum class InitStep {
    SoundMgr,
    TimeMgr,
    ObjectPool,
    GuideMgr,
    CameraMgr,
    ResearchMgr,
    RewardMgr,
    CoopMgr,
    WorkerMgr,
    GameMgr,
    ChickenMgr,
    SceneMgr,
    TaskMgr,
    SpinMgr,
    RateMgr,
};
inline constexpr size_t kInitStepCount = 15;

// The managers whose Tick runs every frame once start-up is over, in this order.
enum class TickStep {
    TimeMgr,
    GameMgr,
    ChickenMgr,
    SceneMgr,
    WorkerMgr,
    RewardMgr,
    ResearchMgr,
};
inline constexpr size_t kTickStepCount = 7;

std::string_view ToString(InitStep step);
std::string_view ToString(TickStep step);

// What Launch runs, slot by slot, for one World. The order is fixed by the enumerations; each
// slot is filled in LaunchSteps.cpp as its manager comes to exist, and an empty slot is
// skipped. Tests may replace slots of their World before its first frame.
struct LaunchSteps {
    LaunchSteps();

    std::array<std::function<void()>, kInitStepCount> init;
    std::array<std::function<void()>, kTickStepCount> tick;

    // Start-up around the Init list: the sound manager joins the start-up object when it is
    // made; the screen is kept awake before the first frame; the loading window opens before
    // the tables load; the tables load synchronously; their extra loading jobs run as a routine
    // that start-up waits for.
    std::function<void(engine::GameObject& launchObject)> attachSoundMgr;
    std::function<void()> keepScreenOn;
    std::function<void()> openLoadingWindow;
    std::function<void()> loadTables;
    std::function<Routine()> tablesInit;

    std::function<void()>& operator[](InitStep step) { return init[static_cast<size_t>(step)]; }
    std::function<void()>& operator[](TickStep step) { return tick[static_cast<size_t>(step)]; }
};

}  // namespace game
