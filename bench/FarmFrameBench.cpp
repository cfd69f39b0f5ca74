// One logic frame of a full farm: the coop at its largest with chickens of mixed types, 350
// eggs on the floor, every worker hired and walking, and the truck on its cycle.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define HATCHERY_COUNT_FRAME CALLGRIND_TOGGLE_COLLECT
#else
#define HATCHERY_COUNT_FRAME
#endif

#include "BenchSupport.h"
#include "engine/World.h"
#include "game/economy/CoopData.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/Worker.h"
#include "game/farm/WorkerData.h"
#include "game/farm/WorkerMgr.h"
#include "game/launch/GameBoot.h"
#include "game/launch/Launch.h"
#include "platform/MemoryPreferenceStore.h"
#if HATCHERY_HAVE_WINDOW
#include "render/SceneCollector.h"
#endif

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using hatchery_bench::kFullFarmChickens;

class FullFarm {
  public:
    FullFarm() {
        // The shipped assets and farm scene, as the game starts them.
        world_ = std::make_unique<engine::World>(engine::WorldOptions::Quiet());
        world_->Provide<platform::PreferenceStore>(&store_);
        game::StartGame(*world_);
        for (int i = 0; i < 30; ++i) {
            game::Launch* launch = game::Launch::InstanceOrNull();
            if (launch && launch->isInit) break;
            world_->Frame(0);
        }
        Fill();
    }

    engine::World& world() { return *world_; }
    game::ChickenMgr& chickens() { return game::ChickenMgr::Instance(); }

    bool ready() const { return ready_; }
    // Closes the game as the process does at exit: the whole world goes at once.
    void Close() { world_.reset(); }
    int chickenCount() { return static_cast<int>(chickens().allChickenEntityList().size()); }
    int walkingWorkers() {
        int n = 0;
        for (const auto& w : game::WorkerMgr::Instance().workerList())
            if (w && w->WorkerState() != game::EnumWorkerState::Idle) ++n;
        return n;
    }

  private:
    void Fill() {
        hatchery_bench::StockFullFarm(*world_);
        // Let the workers set off and the truck's countdown run into its cycle.
        for (int i = 0; i < 60 * 20; ++i) {
            world_->Frame(kFrame);
            if (i % 60 == 0) hatchery_bench::TopUpEggs(*world_);
        }
        hatchery_bench::TopUpEggs(*world_);
        ready_ = chickens().ChickenCount() >= kFullFarmChickens &&
                 !game::WorkerMgr::Instance().workerList().empty();
    }

    platform::MemoryPreferenceStore store_;  // outlives the World
    std::unique_ptr<engine::World> world_;
    bool ready_ = false;
};

// More than the last-level cache: what a drawn frame (the rasteriser's vertices and tiles, the
// swap's copy of the picture) and the machine's other work leave of the game's data.
constexpr size_t kEvictBytes = size_t{64} << 20;

// Writes one byte of every cache line of a buffer larger than the caches, so that the next frame
// finds none of its data there.
void EvictCaches() {
    static std::vector<char> junk(kEvictBytes);
    for (size_t i = 0; i < junk.size(); i += 64) ++junk[i];
    benchmark::DoNotOptimize(junk.data());
    benchmark::ClobberMemory();
}

// Times full-farm frames; with cold, the caches are emptied before each one, as the window's
// draw does between two updates.
void RunFullFarmFrames(benchmark::State& state, bool cold) {
    FullFarm farm;
    if (!farm.ready()) {
        state.SkipWithError("the farm did not come up full");
        return;
    }
    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    int sinceTopUp = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            EvictCaches();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        // Only these frames are counted under scripts/frame-instructions (a no-op otherwise).
        HATCHERY_COUNT_FRAME;
        farm.world().Frame(kFrame);
        HATCHERY_COUNT_FRAME;
        const auto end = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (++sinceTopUp == 30) {
            state.PauseTiming();
            hatchery_bench::TopUpEggs(farm.world());
            sinceTopUp = 0;
            state.ResumeTiming();
        }
    }
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
        state.counters["p99_ms"] = frameMs[frameMs.size() * 99 / 100];
    }
    state.counters["chickens"] = farm.chickenCount();
    state.counters["floor_eggs"] = static_cast<double>(farm.chickens().CoopEggList().size());
    state.counters["workers_busy"] = farm.walkingWorkers();
    state.counters["workers"] =
        static_cast<double>(game::WorkerMgr::Instance().workerList().size());
}

void BM_FullFarmLogicFrame(benchmark::State& state) {
    RunFullFarmFrames(state, false);
}
BENCHMARK(BM_FullFarmLogicFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The same frame as the window runs it: between two updates the draw has pushed the farm's
// objects out of the caches, so the frame's cost is mostly the memory it touches.
void BM_FullFarmColdFrame(benchmark::State& state) {
    RunFullFarmFrames(state, true);
}
BENCHMARK(BM_FullFarmColdFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Closing the game at a full farm: every object, component and service torn down.
void BM_FullFarmTeardown(benchmark::State& state) {
    std::vector<double> closeMs;
    for (auto _ : state) {
        FullFarm farm;
        if (!farm.ready()) return state.SkipWithError("the farm did not come up full");
        const auto start = std::chrono::steady_clock::now();
        farm.Close();
        const auto end = std::chrono::steady_clock::now();
        closeMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        state.SetIterationTime(closeMs.back() / 1000.0);
    }
    std::sort(closeMs.begin(), closeMs.end());
    if (!closeMs.empty()) state.counters["median_ms"] = closeMs[closeMs.size() / 2];
}
BENCHMARK(BM_FullFarmTeardown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

#if HATCHERY_HAVE_WINDOW
// The renderer's walk of a full farm's scene before each draw, which needs no GL: frames run
// between walks, so what moved must show and what lay still may be reused.
void BM_FullFarmSceneCollect(benchmark::State& state) {
    FullFarm farm;
    if (!farm.ready()) return state.SkipWithError("the farm did not come up full");
    render::SceneCollector collector;
    render::SceneDrawList list;
    std::vector<double> walkMs;
    int sinceTopUp = 0;
    for (auto _ : state) {
        farm.world().Frame(kFrame);
        if (++sinceTopUp == 30) {
            hatchery_bench::TopUpEggs(farm.world());
            sinceTopUp = 0;
        }
        const auto start = std::chrono::steady_clock::now();
        collector.Collect(farm.world(), list);
        const auto end = std::chrono::steady_clock::now();
        walkMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        state.SetIterationTime(walkMs.back() / 1000.0);
    }
    std::sort(walkMs.begin(), walkMs.end());
    if (!walkMs.empty()) {
        state.counters["median_ms"] = walkMs[walkMs.size() / 2];
        state.counters["p99_ms"] = walkMs[walkMs.size() * 99 / 100];
    }
    state.counters["shapes"] = static_cast<double>(list.meshes.size());
    state.counters["shadows"] = static_cast<double>(list.shadows.size());
}
BENCHMARK(BM_FullFarmSceneCollect)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(2.0);
#endif

}  // namespace
