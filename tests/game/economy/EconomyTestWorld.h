#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/WallClock.h"
#include "engine/World.h"
#include "game/GameTestWorld.h"
#include "game/ads/AnalyticsManager.h"
#include "game/launch/Launch.h"
#include "platform/AnalyticsProvider.h"
#include "platform/MemoryPreferenceStore.h"

namespace game::testing {

// An analytics service that keeps what it is sent.
class RecordingAnalytics : public platform::AnalyticsProvider {
  public:
    void Start(bool, std::function<void()> onStarted) override {
        started_ = true;
        if (onStarted) onStarted();
    }
    bool IsStarted() const override { return started_; }
    void DesignEvent(std::string_view eventId) override { design.emplace_back(eventId); }
    void AdEvent(platform::AdAction, platform::AdType, std::string_view,
                 std::string_view placement) override {
        ads.emplace_back(placement);
    }

    std::vector<std::string> design;
    std::vector<std::string> ads;

  private:
    bool started_ = false;
};

// One run of the game over a preference store: a fresh World with the shipped tables (or
// another asset folder), analytics recorded, and the start-up sequence run through every
// manager's Init. Several runs in a row over one store are restarts of the game.
//
//     platform::MemoryPreferenceStore store;
//     auto run = std::make_unique<GameRun>(store);
//     run->world().clock().SetFixed(...);    // before Start: the clock the first start sees
//     ASSERT_TRUE(run->Start());
class GameRun {
  public:
    explicit GameRun(platform::PreferenceStore& store,
                     std::string assetRoot = HATCHERY_TEST_ASSET_DIR)
        : test_(&store, std::move(assetRoot)) {
        AnalyticsManager::Instance().Init(&analytics_);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Creates the start-up object and runs frames of no time until start-up is over; false
    // when it did not end. Only the start-up sequence runs: no scene templates, no bundle.
    bool Start(int frameLimit = 20) {
        world().CreateObject("Launch")->AddComponent<Launch>();
        for (int i = 0; i < frameLimit; ++i) {
            if (Launch* launch = Launch::InstanceOrNull(); launch && launch->isInit) return true;
            world().Frame(0);
        }
        return false;
    }
    // What a player closing the game causes: LeaveGame and ShutDown, so the cache is flushed.
    void Quit() { world().SendQuit(); }

    void Frames(int count, float deltaTime) { test_.Frames(count, deltaTime); }

    engine::World& world() { return test_.world; }
    GameTestWorld& test() { return test_; }
    // The error lines logged so far.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : test_.world.log().Captured())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }
    // Design events sent so far that start with prefix.
    std::vector<std::string> Events(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& e : analytics_.design)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

  private:
    RecordingAnalytics analytics_;  // outlives the World, which may still report on the way out
    GameTestWorld test_;
};

// A test over one preference store with a current run that can be restarted.
class GameRunTest : public ::testing::Test {
  protected:
    // A new run over the store; the previous one (if any) quits and ends first.
    GameRun& NewRun(std::string assetRoot = HATCHERY_TEST_ASSET_DIR) {
        EndRun();
        run_ = std::make_unique<GameRun>(store, std::move(assetRoot));
        return *run_;
    }
    // A new run, started; the clock, when given, is fixed first.
    GameRun& StartRun(std::optional<engine::DateTime> localNow = std::nullopt) {
        GameRun& run = NewRun();
        if (localNow) run.world().clock().SetFixed(*localNow);
        EXPECT_TRUE(run.Start()) << "start-up did not finish";
        return run;
    }
    void EndRun() {
        if (!run_) return;
        run_->Quit();
        run_.reset();
    }
    GameRun& run() { return *run_; }

    platform::MemoryPreferenceStore store;  // declared first: it outlives every run

  private:
    std::unique_ptr<GameRun> run_;
};

}  // namespace game::testing
