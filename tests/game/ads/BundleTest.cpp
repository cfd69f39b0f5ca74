/*
 * Starts the bundle over the shipped settings or a scratch asset folder and checks which services
 * come up, in which order and with which values. The simulated network moves only as frames pass,
 * so a test sets its mode, starts the bundle, steps frames and then reads the log, the journal and
 * the request counts. Listeners are registered before the start so that they miss no message. The
 * settings cases at the end parse JSON directly, apart from the last one, which reads what a
 * started bundle has loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/ads/AdManager.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/AdsTestSupport.h"
#include "game/ads/AnalyticsManager.h"
#include "game/ads/DataUpload.h"
#include "game/ads/SDKBundle.h"
#include "game/ads/SDKBundleSettings.h"
#include "game/core/Send.h"
#include "game/refdata/RefTestSupport.h"

namespace game {
namespace {

using platform::AdFormat;
// Adverts timed exactly, as test units serve them, over the shipped settings.
struct TestServedNetwork : platform::SimulatedAdNetwork {
    TestServedNetwork() : SimulatedAdNetwork(TestServing()) {}
};
using SimWorld = testing::BundleWorld<TestServedNetwork>;

// An asset folder whose bundle settings are the given JSON text (none when empty).
class SettingsAssets {
  public:
    // Empty text writes no file at all, which is how a test gets a missing settings asset. Text
    // such as "{}" is different: the file exists and every value falls back to its default.
    explicit SettingsAssets(const std::string& json) {
        if (json.empty()) return;
        std::filesystem::path dir = std::filesystem::path(scratch.root()) / "SDKBundle";
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a bundle reads it.
        std::ofstream(dir / "Settings.json") << json;
    }
    std::string root() const { return scratch.root(); }

  private:
    testing::ScratchAssets scratch;
};

// Appends one element to sink for each message, so its size is the count. The listener is
// registered under the address of sink and holds it by reference, so sink must exist whenever a
// message of this type is sent.
int CountMessages(SendType type, std::vector<int>& sink) {
    Send::RegisterMsg(type, {engine::CallbackId::Token(&sink),
                             [&sink](const MsgPayload&) { sink.push_back(1); }});
    return 0;
}

TEST(BundleStartTest, StartsAnalyticsThenAdvertsWhichLoadAfterTheNetworkIsUp) {
    SimWorld b;
    std::vector<int> rewardLoads;
    CountMessages(SendType::RewardAdLoad, rewardLoads);
    auto* bundle = b.StartBundle();
    ASSERT_TRUE(bundle->started());
    EXPECT_TRUE(b.test.Logged(" - SDKBundle/TaviSDKBundle: Initializing Analytics"));
    EXPECT_TRUE(b.test.Logged("SDKBundle/TaviSDKBundle: Initializing Ad"));
    EXPECT_TRUE(b.test.Logged("【Ads Initialized】"));
    EXPECT_TRUE(AnalyticsManager::Instance().IsStarted());
    EXPECT_TRUE(b.analytics.consentGiven);
    EXPECT_TRUE(AdManager::Instance().inited());
    EXPECT_EQ(SDKBundle::GetInterIntervalTime(), 15);

    b.Frames(1, 0.1f);  // the network reports that it is up
    EXPECT_TRUE(b.test.Logged("【 MobileAds Initialize"));
    // Both requests go out only once the network is up, the interstitial first.
    EXPECT_EQ(
        b.analytics.With("ad request"),
        (std::vector<std::string>{"ad request interstitial Admob ad_Total_Interstitial_Request",
                                  "ad request rewarded_video Admob ad_Total_Reward_Request"}));
    // One frame was enough for the requests but not for a load. The ten frames below give the
    // loads another second.
    EXPECT_FALSE(AdManager::Instance().IsRewardADReady());
    b.Frames(10, 0.1f);
    EXPECT_TRUE(AdManager::Instance().IsRewardADReady());
    EXPECT_TRUE(AdManager::Instance().IsInterstitialADReady());
    // Only the rewarded load raises this message, and only once, although the interstitial has
    // loaded as well.
    EXPECT_EQ(rewardLoads.size(), 1u);
    EXPECT_EQ(b.analytics.With("ad loaded"),
              std::vector<std::string>{"ad loaded rewarded_video Admob ad_Total_Reward_Loaded"});
    EXPECT_EQ(b.network.LoadRequests(AdFormat::Banner), 0);  // nobody asks for a banner
}

TEST(BundleStartTest, TestModeUsesTheTestUnitsAndOtherwiseTheConfiguredOnes) {
    struct Case {
        bool testMode;
        std::string rewardUnit;
    };
    const Case cases[] = {{true, AdsHandler::TEST_REWARD_UNIT}, {false, "prod/rewarded"}};
    for (const Case& c : cases) {
        // The production unit is configured in both cases, so test mode has to win over a
        // configured unit and not merely fill a gap.
        SettingsAssets assets(std::string("{\"enableAdmobAd\": true, \"enableTestmode\": ") +
                              (c.testMode ? "true" : "false") +
                              ", \"androidRewardAdUnitID\": \"prod/rewarded\"}");
        testing::BundleWorld<testing::ManualAdNetwork> b(assets.root());
        b.StartBundle();
        // The network's init is never finished here. The unit is already known because the advert
        // is created during the start, before any request.
        EXPECT_EQ(b.network.units[AdFormat::Rewarded], c.rewardUnit) << c.testMode;
    }
}

TEST(BundleStartTest, WithAdvertsOffOnlyAnalyticsStarts) {
    SettingsAssets assets("{\"enableAdmobAd\": false}");
    SimWorld b(assets.root());
    b.StartBundle();
    EXPECT_TRUE(AnalyticsManager::Instance().IsStarted());
    // This has to be asked before Instance() is called below, which yields a controller even where
    // none existed.
    EXPECT_EQ(AdManager::InstanceOrNull(), nullptr);
    b.Frames(20, 0.1f);
    EXPECT_FALSE(AdManager::Instance().IsRewardADReady());
    // Two seconds of frames and a controller that now exists still lead to no request.
    EXPECT_EQ(b.network.LoadRequests(AdFormat::Rewarded), 0);
}

TEST(BundleStartTest, AMissingSettingsAssetOrAnObjectBelowTheRootStopsTheBundleOnly) {
    {
        SettingsAssets none("");
        SimWorld b(none.root());
        auto* bundle = b.StartBundle();
        EXPECT_FALSE(bundle->started());
        EXPECT_EQ(b.test.Count(engine::LogLevel::Error, "Can't find TaviSDKBundle Settings file."),
                  1);
        EXPECT_FALSE(SDKBundle::IsEnableAdmob());
        // Game code may report events without a started bundle: the call returns normally and
        // nothing reaches the service.
        DataUpload::LevelUp(1);
        EXPECT_FALSE(AnalyticsManager::Instance().IsStarted());
        EXPECT_TRUE(b.analytics.journal.empty());
    }
    {
        // The shipped settings are valid, so the parent object is the only thing that can stop
        // this start.
        SimWorld b;
        engine::GameObject* parent = b.test.world.CreateObject("Scene");
        auto* bundle = b.StartBundle(parent);
        EXPECT_FALSE(bundle->started());
        EXPECT_TRUE(b.test.Logged("has to be at the root level"));
        EXPECT_EQ(AdManager::InstanceOrNull(), nullptr);
    }
}

TEST(BundleStartTest, ASecondBundleRemovesItself) {
    SimWorld b;
    auto* first = b.StartBundle();
    // The second object is about to be destroyed, so it is held through a Ref, which can still be
    // asked whether it is alive. A raw pointer would dangle after the frame.
    engine::Ref<engine::GameObject> second(b.StartBundle()->gameObject());
    b.Frames(1, 0.1f);
    EXPECT_FALSE(second.Alive());
    EXPECT_EQ(TaviSDKBundleBehaviour::Instance(), first);
    // One entry in the log shows that the second bundle gave up before it started analytics again.
    EXPECT_EQ(b.test.Count(engine::LogLevel::Info, "Initializing Analytics"), 1);
}

// The whole funnel over the simulated network in the mode where adverts finish at once.
TEST(BundleAutoTest, ARewardedAdvertRunsFromClickToRewardAndTheNextOneLoads) {
    SimWorld b;
    // The mode is set before the start so that the very first load already follows it.
    b.network.SetMode(platform::SimulatedAdNetwork::Mode::Auto);
    std::vector<int> rewardLoads;
    CountMessages(SendType::RewardAdLoad, rewardLoads);
    b.StartBundle();
    b.Frames(3, 0.1f);
    ASSERT_TRUE(AdManager::Instance().IsRewardADReady());
    bool paid = false;
    b.analytics.journal.clear();
    AdManager::Instance().ShowRewardAD("Spin", [&] { paid = true; });
    // Two frames of 0.1 s cover the show, the tenth of a second before the callback and the load
    // of the next advert.
    b.Frames(2, 0.1f);
    EXPECT_TRUE(paid);
    // A loaded advert clears the pacing, so the next one is asked for as this one closes.
    EXPECT_EQ(
        b.analytics.journal,
        (std::vector<std::string>{
            "ad clicked rewarded_video Admob ad_Total_Reward_Click", "design ad_Spin_Click",
            "ad show rewarded_video Admob ad_Total_Reward_Displayed", "design ad_Spin_Done",
            "design ad_reward_total", "ad request rewarded_video Admob ad_Total_Reward_Request",
            "ad loaded rewarded_video Admob ad_Total_Reward_Loaded"}));
    // Ready, spent while on show, ready again: each change reaches the advert buttons.
    EXPECT_EQ(rewardLoads.size(), 3u);
    EXPECT_TRUE(AdManager::Instance().IsRewardADReady());
}

TEST(BundleAutoTest, AFailedLoadIsRetriedAndThenSucceeds) {
    SimWorld b;
    // In this mode the first load fails and a later one succeeds, with no further change of mode.
    b.network.SetMode("fail");
    b.StartBundle();
    // After 1.5 s the failure has been reported but no advert is ready; the next 1.5 s are enough
    // for the retry to load.
    b.Frames(15, 0.1f);
    EXPECT_TRUE(b.test.Logged("【HandleRewardedAdFailedToLoad event received with message:"));
    EXPECT_FALSE(AdManager::Instance().IsRewardADReady());
    b.Frames(15, 0.1f);
    EXPECT_TRUE(AdManager::Instance().IsRewardADReady());
    // The failed request and one retry: the pacing keeps the frames in between from asking again.
    EXPECT_EQ(b.network.LoadRequests(AdFormat::Rewarded), 2);
}

TEST(BundleResumeTest, ComingBackFromAPauseRaisesTheResumeEvent) {
    SimWorld b;
    b.StartBundle();
    int resumed = 0;
    AnalyticsManager::Instance().OnResume.Add(engine::CallbackId::Token(&resumed),
                                              [&] { ++resumed; });
    // Going into the pause raises nothing; only the return does.
    b.test.world.SendPause(true);
    EXPECT_EQ(resumed, 0);
    b.test.world.SendPause(false);
    EXPECT_EQ(resumed, 1);
}

TEST(BundleSettingsTest, LiveAdvertRulesAreReadAndOutOfRangeValuesClamped) {
    struct Case {
        const char* json;
        float fill, cap, shortest, longest;
    };
    // In order: an empty object gives the defaults; values in range are kept; a fill rate of 1.5
    // drops to 1, a cap of -1 rises to 0 and a maximum of 5 below the minimum of 20 is raised to
    // 20; a text where a number belongs keeps the default of 0.85, and 99999 seconds are cut to
    // 3600.
    const Case cases[] = {
        {"{}", 0.85f, 60, 15, 30},
        {R"({"liveFillRate": 0.5, "liveFrequencyCapSeconds": 120,
             "liveRewardedMinSeconds": 20, "liveRewardedMaxSeconds": 25})",
         0.5f, 120, 20, 25},
        {R"({"liveFillRate": 1.5, "liveFrequencyCapSeconds": -1,
             "liveRewardedMinSeconds": 20, "liveRewardedMaxSeconds": 5})",
         1.0f, 0, 20, 20},
        {R"({"liveFillRate": "most", "liveRewardedMaxSeconds": 99999})", 0.85f, 60, 15, 3600},
    };
    for (const Case& c : cases) {
        SDKBundleSettings s = SDKBundleSettings::FromJson(nlohmann::json::parse(c.json));
        EXPECT_FLOAT_EQ(s.liveFillRate, c.fill) << c.json;
        EXPECT_FLOAT_EQ(s.liveFrequencyCapSeconds, c.cap) << c.json;
        EXPECT_FLOAT_EQ(s.liveRewardedMinSeconds, c.shortest) << c.json;
        EXPECT_FLOAT_EQ(s.liveRewardedMaxSeconds, c.longest) << c.json;
    }
}

TEST(BundleSettingsTest, TheShippedSettingsServeLiveAdvertsBelowFullFillForFifteenToThirtySeconds) {
    SimWorld b;
    ASSERT_TRUE(b.StartBundle()->started());
    const SDKBundleSettings& s = SDKBundle::Settings();
    EXPECT_FALSE(s.enableTestmode);
    EXPECT_LT(s.liveFillRate, 1.0f);
    EXPECT_GT(s.liveFrequencyCapSeconds, 0.0f);
    // 15 and 30 are also the parser's defaults, so these two checks hold whether the asset names
    // the values or leaves them out.
    EXPECT_EQ(s.liveRewardedMinSeconds, 15.0f);
    EXPECT_EQ(s.liveRewardedMaxSeconds, 30.0f);
}

}  // namespace
}  // namespace game
