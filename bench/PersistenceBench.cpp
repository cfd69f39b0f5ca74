// The saves of a full farm on disk: one flush of the preference cache holding the game's whole
// key set into the SQLite store, and writing and reading both farm snapshot files with the
// coop full and 350 eggs on the floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "BenchSupport.h"
#include "game/economy/GuideEnums.h"
#include "game/economy/ResearchData.h"
#include "game/economy/ResearchMgr.h"
#include "game/economy/TaskData.h"
#include "game/economy/TaskMgr.h"
#include "game/farm/SceneData.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/refdata/RewardType.h"
#include "platform/TextFiles.h"

namespace {

using game::LocalDataBuffer;
using hatchery_bench::TempFolder;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double TimeMs(F&& f) {
    auto began = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
        .count();
}

// Every key the game keeps in the buffered store, of the type it is kept as, with the numbers
// and names of this build's tables.
struct Key {
    enum Type { Int, Bool, Double, String } type;
    std::string name;
};

std::vector<Key> FullKeySet() {
    std::vector<Key> keys;
    auto add = [&](Key::Type t, std::string name) { keys.push_back({t, std::move(name)}); };
    for (const char* k : {"GameCoin", "GameExp", "GameTimeKey", "GameTimeExAdKey",
                          "total merge count", "total collect egg"})
        add(Key::Double, k);
    for (const char* k :
         {"GameDiamond", "GameLevel", "PlayTime", "ActiveTimeKey", "GameTimePerDayKey",
          "ChickenHighest", "TotalCreateChickenCount", "LevelUpCountKey", "TotalHatchBuyCount"})
        add(Key::Int, k);
    for (const char* k :
         {"OpenGameTimeKey", "LeaveGameTimeKey", "FirstLoginTimeKey", "GameTimePerDaySaveTimeKey"})
        add(Key::String, k);
    add(Key::Bool, "hasCreateDefChicken");
    for (game::RewardType t : {game::RewardType::AutoCollect, game::RewardType::DoubleExp})
        add(Key::Double, "RewardTimeKey_type" + std::string(game::ToString(t)));
    for (int type = 1; type <= game::ChickenMgr::MaxType; ++type) {
        std::string n = std::to_string(type);
        add(Key::Int, "chicken _type" + n);
        add(Key::Bool, "ChickenUnlock_Id" + n);
        add(Key::Int, "HatchDataBuyCount_type" + n);
        add(Key::Bool, "HatchDataUnlock_type" + n);
    }
    for (const auto& task : game::TaskMgr::Instance().taskDataList()) {
        std::string n = std::to_string(task->TaskId());
        add(Key::Int, "Task_id" + n);
        add(Key::Bool, "taskShow_id" + n);
        add(Key::Double, "CurTaskNum_" + n);
    }
    for (const auto& [id, guide] : game::GuideMgr::Instance().guideList())
        add(Key::Int, "GuideStateKey_id" + std::string(game::ToString(id)));
    for (const auto& r : game::ResearchMgr::Instance().UpgradeList())
        add(Key::Int, "ResearchData_Item" + std::to_string(r->RefData().Index));
    for (const auto& c : game::CoopMgr::Instance().CoopDataList())
        add(Key::Int, "CoopData_Item" + std::to_string(c->RefData().Index));
    for (const auto& w : game::WorkerMgr::Instance().WorkerDataList()) {
        std::string n = std::to_string(w->Id());
        add(Key::Int, "WorkerData_Level" + n);
        add(Key::Bool, "worker_Id" + n);
        add(Key::Double, "WorkerUnlockCost_Id" + n);
    }
    return keys;
}

// Sets every key through the buffer: to its own value (the game's state is untouched) or, with
// change, to a different one, so that the next flush has to write every row.
void TouchAll(const std::vector<Key>& keys, bool change) {
    for (const Key& k : keys) {
        switch (k.type) {
            case Key::Int:
                LocalDataBuffer::SetInt(k.name, LocalDataBuffer::GetInt(k.name, 0) ^ change);
                break;
            case Key::Bool:
                LocalDataBuffer::SetBool(k.name, LocalDataBuffer::GetBool(k.name, false) != change);
                break;
            case Key::Double: {
                // The next double up: a different value at any size, and still finite.
                double v = LocalDataBuffer::GetDouble(k.name, 0);
                LocalDataBuffer::SetDouble(k.name, change ? std::nextafter(v, HUGE_VAL) : v);
            } break;
            case Key::String: {
                std::string v = LocalDataBuffer::GetString(k.name, "");
                if (change) v = v.empty() || v.back() != ' ' ? v + " " : v.substr(0, v.size() - 1);
                LocalDataBuffer::SetString(k.name, v);
                break;
            }
        }
    }
}

// A full farm in its own data folder, built once per benchmark.
struct DiskFarm {
    TempFolder folder;
    std::unique_ptr<app::Session> session = hatchery_bench::StartSession(folder.path());
    bool ready = hatchery_bench::FillFarm(*session);
};

void BM_PreferenceFlush_EveryValueChanged(benchmark::State& state) {
    DiskFarm farm;
    if (!farm.ready) return state.SkipWithError("the farm did not come up full");
    std::vector<Key> keys = FullKeySet();
    TouchAll(keys, false);
    LocalDataBuffer::SaveAll();
    std::vector<double> ms;
    for (auto _ : state) {
        TouchAll(keys, true);
        double t = TimeMs([] { LocalDataBuffer::SaveAll(); });
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_PreferenceFlush_EveryValueChanged)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(200);

// What a timed flush writes at a full farm: the values that a few seconds of play change.
void BM_PreferenceFlush_AfterPlay(benchmark::State& state) {
    DiskFarm farm;
    if (!farm.ready) return state.SkipWithError("the farm did not come up full");
    std::vector<Key> keys = FullKeySet();
    TouchAll(keys, false);
    std::vector<double> ms;
    for (auto _ : state) {
        LocalDataBuffer::SaveAll();
        for (int i = 0; i < 5 * 60; ++i) farm.session->Frame(hatchery_bench::kFrame);
        hatchery_bench::TopUpEggs(farm.session->world());
        double t = TimeMs([] { LocalDataBuffer::SaveAll(); });
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_PreferenceFlush_AfterPlay)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

void BM_SnapshotWrite(benchmark::State& state) {
    DiskFarm farm;
    if (!farm.ready) return state.SkipWithError("the farm did not come up full");
    game::ChickenMgr& mgr = game::ChickenMgr::Instance();
    std::vector<double> ms;
    for (auto _ : state) {
        double t = TimeMs([&] { mgr.SaveData(); });
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["chickens"] = static_cast<double>(mgr.allChickenEntityList().size());
    state.counters["eggs"] = static_cast<double>(mgr.CoopEggList().size());
    state.counters["kb"] = static_cast<double>(std::filesystem::file_size(mgr.SceneFileName()) +
                                               std::filesystem::file_size(mgr.SceneEggFileName())) /
                           1024.0;
}
BENCHMARK(BM_SnapshotWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

// The part of a write that is the game's own work: the records taken from the farm and turned
// into the two files' text, without the file system's write and sync.
void BM_SnapshotSerialize(benchmark::State& state) {
    DiskFarm farm;
    if (!farm.ready) return state.SkipWithError("the farm did not come up full");
    game::ChickenMgr& mgr = game::ChickenMgr::Instance();
    size_t bytes = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        double t = TimeMs([&] {
            game::SceneData data(mgr.allChickenEntityList(), mgr.CoopEggList());
            bytes = game::SerializeChickens(*data.ChickSceneDatas).size() +
                    game::SerializeEggs(*data.EggSceneDatas).size();
        });
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["kb"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_SnapshotSerialize)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

// Reading is what start-up does before it rebuilds the farm: both files, parsed into records.
void BM_SnapshotRead(benchmark::State& state) {
    DiskFarm farm;
    if (!farm.ready) return state.SkipWithError("the farm did not come up full");
    game::ChickenMgr& mgr = game::ChickenMgr::Instance();
    mgr.SaveData();
    std::string chickenFile = mgr.SceneFileName(), eggFile = mgr.SceneEggFileName();
    size_t chickens = 0, eggs = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        double t = TimeMs([&] {
            auto c = game::ParseChickens(platform::TextFiles::Read(chickenFile).value_or(""),
                                         "SceneChickenData.txt");
            auto e = game::ParseEggs(platform::TextFiles::Read(eggFile).value_or(""),
                                     "SceneEggData.txt");
            chickens = c ? c->size() : 0;
            eggs = e ? e->size() : 0;
        });
        state.SetIterationTime(t / 1000);
        ms.push_back(t);
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["chickens"] = static_cast<double>(chickens);
    state.counters["eggs"] = static_cast<double>(eggs);
}
BENCHMARK(BM_SnapshotRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

}  // namespace
