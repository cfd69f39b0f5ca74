// Start-up to the first frame with the main window open, headless: the session (data folder,
// log, preference store, services), the start-up sequence and the frames until the farm's main
// window is up. Once on an empty data folder (a first start) and once on the save a full farm
// leaves behind (a returning player: the store and both snapshot files with 350 eggs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "BenchSupport.h"

namespace {

namespace fs = std::filesystem;
using hatchery_bench::TempFolder;

constexpr int kMaxFrames = 600;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times starts on copies of `save` (nothing: a first start).
void TimeStarts(benchmark::State& state, const std::string& save) {
    std::vector<double> ms;
    int frames = 0;
    bool windowSeen = true;
    for (auto _ : state) {
        TempFolder folder;
        if (!save.empty())
            fs::copy(save, folder.path(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        auto began = std::chrono::steady_clock::now();
        auto session = hatchery_bench::StartSession(folder.path());
        frames = 0;
        // Without the main window (a build whose windows are missing) start-up ends at Launch.
        while (!hatchery_bench::MainWindowOpen() && frames < kMaxFrames) {
            session->Frame(hatchery_bench::kFrame);
            ++frames;
        }
        auto ended = std::chrono::steady_clock::now();
        windowSeen = hatchery_bench::MainWindowOpen();
        session.reset();
        double seconds = std::chrono::duration<double>(ended - began).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
        if (!windowSeen) {
            state.SkipWithError("the main window never opened");
            return;
        }
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["frames"] = frames;
}

void BM_StartupToMainWindow_FirstStart(benchmark::State& state) {
    TimeStarts(state, "");
}
BENCHMARK(BM_StartupToMainWindow_FirstStart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

void BM_StartupToMainWindow_FullFarmSave(benchmark::State& state) {
    TempFolder save;
    {
        auto session = hatchery_bench::StartSession(save.path());
        if (!hatchery_bench::FillFarm(*session)) {
            state.SkipWithError("the farm did not come up full");
            return;
        }
        session->Quit();
    }
    fs::remove(fs::path(save.path()) / "hatchery.log");
    TimeStarts(state, save.path());
    state.counters["save_kb"] =
        static_cast<double>(fs::file_size(fs::path(save.path()) / "prefs.db") +
                            fs::file_size(fs::path(save.path()) / "SceneChickenData.txt") +
                            fs::file_size(fs::path(save.path()) / "SceneEggData.txt")) /
        1024.0;
}
BENCHMARK(BM_StartupToMainWindow_FullFarmSave)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

}  // namespace
