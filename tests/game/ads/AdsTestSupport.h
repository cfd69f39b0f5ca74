#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "game/GameTestWorld.h"
#include "game/ads/TaviSDKBundleBehaviour.h"
#include "platform/AdNetwork.h"
#include "platform/AnalyticsProvider.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SimulatedAdNetwork.h"

namespace game::testing {

// An analytics service that writes everything it is sent into one journal, in order:
// "design LevelUp:0001", "ad clicked rewarded_video Admob ad_Total_Reward_Click".
class JournalAnalytics : public platform::AnalyticsProvider {
  public:
    void Start(bool consent, std::function<void()> onStarted) override {
        consentGiven = consent;
        started_ = true;
        if (onStarted) onStarted();
    }
    bool IsStarted() const override { return started_; }
    void DesignEvent(std::string_view id) override {
        journal.push_back("design " + std::string(id));
    }
    void AdEvent(platform::AdAction action, platform::AdType type, std::string_view network,
                 std::string_view placement) override {
        journal.push_back("ad " + std::string(ToString(action)) + " " +
                          std::string(ToString(type)) + " " + std::string(network) + " " +
                          std::string(placement));
    }
    // Entries that start with prefix.
    std::vector<std::string> With(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& e : journal)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    std::vector<std::string> journal;
    bool consentGiven = false;

  private:
    bool started_ = false;
};

// A network that does nothing by itself: the test finishes loads and shows when it wants, so
// it can also close an advert early, which the simulated one never does.
class ManualAdNetwork : public platform::AdNetwork {
  public:
    void Initialize(std::function<void()> onComplete) override { init_ = std::move(onComplete); }
    platform::AdHandle Create(platform::AdFormat format, std::string unit,
                              platform::AdCallbacks callbacks) override {
        ads_[format] = {callbacks};
        units[format] = unit;
        return static_cast<platform::AdHandle>(format) + 1;
    }
    void Release(platform::AdHandle ad) override { ads_.erase(Format(ad)); }
    void Load(platform::AdHandle ad) override { ++loads[Format(ad)]; }
    bool IsLoaded(platform::AdHandle ad) const override {
        auto it = ads_.find(Format(ad));
        return it != ads_.end() && it->second.loaded;
    }
    void Show(platform::AdHandle ad) override {
        ++shows[Format(ad)];
        ads_[Format(ad)].loaded = false;
    }
    void Hide(platform::AdHandle) override {}
    void Update(float) override {}

    void FinishInit() {
        if (init_) init_();
    }
    void FinishLoad(platform::AdFormat format) {
        ads_[format].loaded = true;
        if (auto& cb = ads_[format].callbacks.loaded) cb();
    }
    void FailLoad(platform::AdFormat format, const std::string& message) {
        if (auto& cb = ads_[format].callbacks.loadFailed) cb(message);
    }
    void Open(platform::AdFormat format) {
        if (auto& cb = ads_[format].callbacks.opened) cb();
    }
    void Reward() {
        if (auto& cb = ads_[platform::AdFormat::Rewarded].callbacks.rewarded) cb();
    }
    void Close(platform::AdFormat format) {
        if (auto& cb = ads_[format].callbacks.closed) cb();
    }
    bool Released() const { return ads_.empty(); }

    std::map<platform::AdFormat, int> loads;
    std::map<platform::AdFormat, int> shows;
    std::map<platform::AdFormat, std::string> units;

  private:
    struct Ad {
        platform::AdCallbacks callbacks;
        bool loaded = false;
    };
    static platform::AdFormat Format(platform::AdHandle ad) {
        return static_cast<platform::AdFormat>(ad - 1);
    }
    std::function<void()> init_;
    std::map<platform::AdFormat, Ad> ads_;
};

// A World with an advert network and an analytics service provided, as the app does, and the
// bundle started over the shipped settings (or an asset folder of the test's own).
template <class Network>
class BundleWorld {
  public:
    explicit BundleWorld(std::string assetRoot = HATCHERY_TEST_ASSET_DIR)
        : test(&store, std::move(assetRoot)) {
        test.world.Provide<platform::AdNetwork>(&network);
        test.world.Provide<platform::AnalyticsProvider>(&analytics);
    }
    TaviSDKBundleBehaviour* StartBundle(engine::GameObject* parent = nullptr) {
        return test.world.CreateObject("TaviSDKBundle", parent)
            ->AddComponent<TaviSDKBundleBehaviour>();
    }
    void Frames(int count, float deltaTime) { test.Frames(count, deltaTime); }

    // Declared before the World: they outlive it, as the app's do.
    platform::MemoryPreferenceStore store;
    Network network;
    JournalAnalytics analytics;
    GameTestWorld test;
};

}  // namespace game::testing
