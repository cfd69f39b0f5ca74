// What the start-up, persistence and simulation benchmarks share: a throw-away data folder, the
// game running in it through the same session the headless host uses, and a farm filled up to
// the full-farm case (40 chickens of mixed types, 350 eggs on the floor, every worker hired).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Session.h"
#include "engine/World.h"
#include "game/economy/CoopData.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/WorkerData.h"
#include "game/farm/WorkerMgr.h"
#include "game/launch/Launch.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace hatchery_bench {

constexpr float kFrame = 1.0f / 60.0f;
constexpr size_t kFloorEggs = 350;
// More than the shipped coop holds: the benches keep the load they were tuned on when the coop
// table changes.
constexpr int kFullFarmChickens = 40;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hatchery-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline app::CommandLine Options(const std::string& dataDir, unsigned seed = 1) {
    app::CommandLine o;
    o.headless = true;
    o.script = "-";
    o.dataDir = dataDir;
    o.seed = seed;
    o.clock = "2026-06-01 10:00:00";
    return o;
}

// A session whose log stays out of the benchmark's output.
inline std::unique_ptr<app::Session> StartSession(const std::string& dataDir, unsigned seed = 1) {
    auto session = std::make_unique<app::Session>(Options(dataDir, seed));
    session->world().log().SetStderr(false);
    return session;
}

inline bool Launched() {
    game::Launch* launch = game::Launch::InstanceOrNull();
    return launch && launch->isInit;
}

inline bool MainWindowOpen() {
    game::WindowMgr* windows = game::WindowMgr::InstanceOrNull();
    if (!windows) return false;
    game::BaseWindow* main = windows->FindWindow("MainWindow");
    return main && main->hasOpen();
}

// Frames of dt until done() holds; false when it never did.
inline bool RunUntil(app::Session& session, const std::function<bool()>& done, int maxFrames,
                     float dt = kFrame) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        session.Frame(dt);
    }
    return done();
}

// Back to 350 eggs on the floor after the workers and the floor cap had their way.
inline void TopUpEggs(engine::World& world) {
    game::ChickenMgr& mgr = game::ChickenMgr::Instance();
    engine::Random& random = world.random();
    while (mgr.CoopEggList().size() < kFloorEggs) {
        engine::Vec3 pos(random.Range(6.4f, 12.4f), 0, random.Range(-31.0f, -23.5f));
        mgr.CreateCoopEgg(random.Range(1, 11), 100.0, pos, {0, 0, 0});
    }
}

// Riches, every worker, the coop at its top level, the chickens and the floor eggs of the full
// farm, on a launched game; the frames that follow let them settle.
inline void StockFullFarm(engine::World& world) {
    auto& wallet = game::GameMgr::Instance();
    wallet.Coin().SetValue(1e30);
    wallet.Level().SetValue(60);
    // The merge guide done, so chickens wander.
    if (auto* merge = game::GuideMgr::Instance().GetGuideData(game::GuideId::Merge))
        merge->CompleteEnforce();
    if (game::CoopData* coop = game::CoopMgr::Instance().CurCoopData())
        coop->SetLevel(coop->RefData().MaxLevel);
    for (const auto& data : game::WorkerMgr::Instance().WorkerDataList()) data->TryUnlock();

    game::ChickenMgr& mgr = game::ChickenMgr::Instance();
    engine::Random& random = world.random();
    for (int i = 0; mgr.ChickenCount() < kFullFarmChickens && i < 500; ++i) {
        engine::Vec3 pos(random.Range(6.6f, 12.2f), 0, random.Range(-30.8f, -23.7f));
        mgr.CreateChicken(1 + i % 12, pos, {0, static_cast<float>(random.Range(0, 360)), 0});
    }
    TopUpEggs(world);
}

// Turns a started game into the full farm and lets it run into its cycle; false when the farm
// did not come up full (a missing template or table, say).
inline bool FillFarm(app::Session& session) {
    engine::World& world = session.world();
    if (!RunUntil(session, Launched, 600)) return false;
    StockFullFarm(world);
    // The workers set off and the truck's countdown runs into its cycle.
    for (int i = 0; i < 60 * 20; ++i) {
        session.Frame(kFrame);
        if (i % 60 == 0) TopUpEggs(world);
    }
    TopUpEggs(world);
    const game::ChickenMgr& mgr = game::ChickenMgr::Instance();
    return mgr.ChickenCount() >= kFullFarmChickens &&
           !game::WorkerMgr::Instance().workerList().empty() &&
           mgr.CoopEggList().size() == kFloorEggs;
}

}  // namespace hatchery_bench
