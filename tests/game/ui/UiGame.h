#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/GameTestWorld.h"
#include "game/launch/GameBoot.h"
#include "game/launch/Launch.h"
#include "game/ui/WindowMgr.h"
#include "platform/AnalyticsProvider.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SimulatedAdNetwork.h"

namespace game::testing {

class QuietAnalytics : public platform::AnalyticsProvider {
  public:
    void Start(bool, std::function<void()> onStarted) override {
        started_ = true;
        if (onStarted) onStarted();
    }
    bool IsStarted() const override { return started_; }
    void DesignEvent(std::string_view id) override { design.emplace_back(id); }
    void AdEvent(platform::AdAction, platform::AdType, std::string_view,
                 std::string_view) override {}
    std::vector<std::string> design;

  private:
    bool started_ = false;
};

// The whole game in a fresh World over an in-memory store, started as the hosts start it, with
// the shipped assets and the simulated advert network. Construction runs frames until the
// start-up windows are open.
class UiGame {
  public:
    explicit UiGame(platform::MemoryPreferenceStore& store)
        : test_(&store, HATCHERY_TEST_ASSET_DIR) {
        world().Provide<platform::AdNetwork>(&ads);
        world().Provide<platform::AnalyticsProvider>(&analytics);
        StartGame(world());
    }
    UiGame(const UiGame&) = delete;
    UiGame& operator=(const UiGame&) = delete;

    // Frames of 1/30 s until the main window is open; false when it never opens.
    bool Start(int frameLimit = 120) {
        for (int i = 0; i < frameLimit; ++i) {
            if (IsOpen("MainWindow")) return true;
            world().Frame(1.0f / 30);
        }
        return IsOpen("MainWindow");
    }
    bool IsOpen(const std::string& name) const {
        auto* mgr = WindowMgr::InstanceOrNull();
        if (!mgr) return false;
        for (const auto& n : mgr->openList())
            if (n == name) return true;
        return false;
    }
    void Frames(int count, float dt = 1.0f / 30) { test_.Frames(count, dt); }
    // Game seconds in frames of 1/30 s.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 30 + 0.5f)); }

    engine::World& world() { return test_.world; }
    GameTestWorld& test() { return test_; }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& line : test_.world.log().Captured())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }

    // Adverts timed exactly, as test units serve them.
    platform::SimulatedAdNetwork ads{platform::SimulatedAdNetwork::TestServing()};
    QuietAnalytics analytics;

  private:
    GameTestWorld test_;
};

}  // namespace game::testing
