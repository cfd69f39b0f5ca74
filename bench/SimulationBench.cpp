// Headless simulation speed at a full farm: game seconds per wall second, through the script
// driver's step command as a headless run plays it (timed flushes to the SQLite store included).
// The argument is the frame rate of the steps: 60 is the window's rate, fewer frames per game
// second is how scripts fast-forward.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/ScriptDriver.h"

namespace {

constexpr double kStepSeconds = 10;

void BM_HeadlessSimulationSpeed(benchmark::State& state) {
    const int framesPerSecond = static_cast<int>(state.range(0));
    hatchery_bench::TempFolder folder;
    auto session = hatchery_bench::StartSession(folder.path());
    if (!hatchery_bench::FillFarm(*session))
        return state.SkipWithError("the farm did not come up full");
    std::ostringstream out, err;
    app::ScriptDriver driver(*session, out, err);
    std::ostringstream line;
    line << "step " << kStepSeconds << ' ' << 1.0 / framesPerSecond;
    std::vector<double> speeds;
    for (auto _ : state) {
        auto began = std::chrono::steady_clock::now();
        bool ok = driver.RunLine(line.str());
        double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!ok) return state.SkipWithError(err.str().c_str());
        state.SetIterationTime(wall);
        speeds.push_back(kStepSeconds / wall);
        // The workers empty the floor; it is filled again between steps, off the clock.
        hatchery_bench::TopUpEggs(session->world());
    }
    std::sort(speeds.begin(), speeds.end());
    state.counters["game_s_per_wall_s"] = speeds.empty() ? 0 : speeds[speeds.size() / 2];
    state.counters["frame_us"] =
        speeds.empty() ? 0 : 1e6 / (speeds[speeds.size() / 2] * framesPerSecond);
}
BENCHMARK(BM_HeadlessSimulationSpeed)
    ->Arg(60)
    ->Arg(10)
    ->Arg(1)
    ->ArgName("fps")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// A first start left alone for ten game minutes, as a whole process: the game beside this
// program, start-up, the steps and the closing save included.
void BM_FirstStartStep600Process(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "hatchery";
    if (!fs::exists(game)) return state.SkipWithError("no hatchery beside the benchmark");
    std::vector<double> speeds;
    for (auto _ : state) {
        hatchery_bench::TempFolder folder;
        std::string cmd = "echo 'step 600' | '" + game.string() +
                          "' --headless --seed 1 --clock '2026-03-01 10:00:00' --data-dir '" +
                          folder.path() + "' --script - > /dev/null 2>&1";
        auto began = std::chrono::steady_clock::now();
        int status = std::system(cmd.c_str());
        double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (status != 0) return state.SkipWithError("the game run failed");
        state.SetIterationTime(wall);
        speeds.push_back(600 / wall);
    }
    std::sort(speeds.begin(), speeds.end());
    state.counters["game_s_per_wall_s"] = speeds.empty() ? 0 : speeds[speeds.size() / 2];
}
BENCHMARK(BM_FirstStartStep600Process)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
