/*
 * Each test plays the advert network by hand: it finishes loads, opens, rewards and closes
 * adverts, steps frames to let time pass, and then reads the network's counters, the analytics
 * journal and the log. The fixture leaves the controller started, with one rewarded and one
 * interstitial request out and nothing loaded. A rewarded test therefore goes load, show, reward,
 * frames, because the callback runs from a later frame and not from the reward itself. The last
 * test checks the retry waits alone, without a world.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/ads/AdManager.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/AdsTestSupport.h"

namespace game {
namespace {

using platform::AdFormat;

// The controller over a network the test drives by hand, started as the bundle does.
class AdManagerTest : public ::testing::Test {
  protected:
    AdManagerTest() {
        // The order matters: starting the bundle hands the network its init callback, and
        // FinishInit without one does nothing, so no request would go out.
        b.StartBundle();
        b.network.FinishInit();  // the first interstitial and rewarded requests go out
    }
    AdManager& ads() { return AdManager::Instance(); }
    std::function<void()> Note(const std::string& what) {
        // Each run adds an entry, so ran shows the order of the callbacks and also a callback that
        // ran twice.
        return [this, what] { ran.push_back(what); };
    }
    void ShowReward(const std::string& placement) {
        // A failed ASSERT leaves only this helper. The calling test would go on with no show
        // requested.
        ASSERT_TRUE(ads().IsRewardADReady());
        ads().ShowRewardAD(placement, Note(placement));
    }

    testing::BundleWorld<testing::ManualAdNetwork> b;
    std::vector<std::string> ran;
};

TEST_F(AdManagerTest, TheRewardRunsItsCallbackATenthOfASecondAfterTheAdvertWasWatched) {
    EXPECT_FALSE(ads().IsRewardADReady());
    b.network.FinishLoad(AdFormat::Rewarded);
    // Entries from the start and the load are dropped, so the exact comparison below covers the
    // click alone.
    b.analytics.journal.clear();
    ShowReward("Spin");
    EXPECT_EQ(b.network.shows[AdFormat::Rewarded], 1);
    EXPECT_EQ(b.analytics.journal,
              (std::vector<std::string>{"ad clicked rewarded_video Admob ad_Total_Reward_Click",
                                        "design ad_Spin_Click"}));
    b.network.Open(AdFormat::Rewarded);
    b.analytics.journal.clear();
    b.network.Reward();
    EXPECT_EQ(b.analytics.journal,
              (std::vector<std::string>{"ad show rewarded_video Admob ad_Total_Reward_Displayed",
                                        "design ad_Spin_Done", "design ad_reward_total"}));
    EXPECT_TRUE(ran.empty());
    // Two frames of 0.05 s make up the tenth of a second: after the first the callback still
    // waits, on the second it runs.
    b.Frames(1, 0.05f);
    EXPECT_TRUE(ran.empty());
    b.Frames(1, 0.05f);
    EXPECT_EQ(ran, std::vector<std::string>{"Spin"});
    EXPECT_FALSE(ads().HasPendingReward());
    b.network.Close(AdFormat::Rewarded);
    // Half a second more after the close must not run the callback again.
    b.Frames(5, 0.1f);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(b.network.loads[AdFormat::Rewarded], 2);  // loading the next one
}

TEST_F(AdManagerTest, AnAdvertClosedEarlyLeavesItsCallbackToBeReplacedByTheNextRequest) {
    b.network.FinishLoad(AdFormat::Rewarded);
    ShowReward("LevelUp");
    b.network.Close(AdFormat::Rewarded);  // no reward
    // These 1.2 s are far longer than the tenth of a second a reward needs, so an empty list shows
    // that closing alone pays nothing.
    b.Frames(12, 0.1f);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(ads().HasPendingReward());
    b.network.FinishLoad(AdFormat::Rewarded);
    ShowReward("Offline");
    b.network.Reward();
    b.Frames(3, 0.1f);
    // The pending LevelUp callback was replaced, not queued: one reward runs one callback, the
    // latest.
    EXPECT_EQ(ran, std::vector<std::string>{"Offline"});
    EXPECT_EQ(ads().AdName(), "Offline");
    EXPECT_EQ(b.analytics.With("design ad_").back(), "design ad_reward_total");
    EXPECT_TRUE(b.analytics.With("design ad_LevelUp_Done").empty());
}

TEST_F(AdManagerTest, WithoutALoadedAdvertARequestIsDroppedAndARewardOnlyReports) {
    b.analytics.journal.clear();
    ads().ShowRewardAD("Spin", Note("Spin"));
    EXPECT_EQ(b.network.shows[AdFormat::Rewarded], 0);
    EXPECT_TRUE(b.analytics.journal.empty());
    EXPECT_FALSE(ads().HasPendingReward());
    b.network.Reward();  // a stray reward: reported, nothing to run
    b.Frames(3, 0.1f);
    EXPECT_TRUE(ran.empty());
    // The two are the done event and the reward total, which are sent even though no callback is
    // pending.
    EXPECT_EQ(b.analytics.With("design").size(), 2u);
}

TEST_F(AdManagerTest, InterstitialsAreSpacedByTheInterval) {
    b.network.FinishLoad(AdFormat::Interstitial);
    // The configured interval (15 s) is the full wait, so the first is allowed at once.
    b.Frames(1, 0.1f);
    ASSERT_TRUE(ads().isReadyInterTime);
    ads().ShowShowInterstitialAD();
    EXPECT_EQ(b.network.shows[AdFormat::Interstitial], 1);
    EXPECT_EQ(
        b.analytics.With("ad show interstitial"),
        std::vector<std::string>{"ad show interstitial Admob ad_Total_Interstitial_Displayed"});
    // The advert event was already journalled by the show request, while the design event is
    // checked only after the advert has opened.
    b.network.Open(AdFormat::Interstitial);
    EXPECT_EQ(b.analytics.With("design ad_Interstitial").size(), 1u);
    b.network.Close(AdFormat::Interstitial);
    EXPECT_EQ(b.network.loads[AdFormat::Interstitial], 2);  // the next one is on its way
    // One second has passed since the close, so the loaded advert below is refused for the
    // interval alone.
    b.Frames(10, 0.1f);
    b.network.FinishLoad(AdFormat::Interstitial);

    ads().ShowShowInterstitialAD();
    EXPECT_EQ(b.network.shows[AdFormat::Interstitial], 1);
    EXPECT_TRUE(b.test.Logged("【Skip Inter! IsRemoveAD_False:InterTime_False"));
    b.Frames(13, 1.0f);  // 14 s since the close
    ads().ShowShowInterstitialAD();
    EXPECT_EQ(b.network.shows[AdFormat::Interstitial], 1);
    // The fifteenth second completes the interval, and the same request now goes through.
    b.Frames(1, 1.0f);
    ads().ShowShowInterstitialAD();
    EXPECT_EQ(b.network.shows[AdFormat::Interstitial], 2);
}

TEST_F(AdManagerTest, APassedIntervalWaitsForALoadedInterstitial) {
    b.Frames(1, 0.1f);
    ads().ShowShowInterstitialAD();  // none loaded
    EXPECT_EQ(b.network.shows[AdFormat::Interstitial], 0);
    // A request that finds nothing loaded does not use up the passed interval. That is why the
    // next one shows at once after the load, with no frame in between.
    EXPECT_TRUE(ads().isReadyInterTime);
    b.network.FinishLoad(AdFormat::Interstitial);
    ads().ShowShowInterstitialAD();
    EXPECT_EQ(b.network.shows[AdFormat::Interstitial], 1);
}

TEST_F(AdManagerTest, RemovingAdsStopsTheIntervalAndEveryInterstitial) {
    // With an advert loaded, the refusal at the end can't be put down to a missing one.
    b.network.FinishLoad(AdFormat::Interstitial);
    ads().RemoveAds();
    EXPECT_TRUE(b.test.Logged("【Remove Inter AD Success!"));
    EXPECT_EQ(b.store.GetInt("REMOVE_NO_KEY", 0), 1);
    float before = ads().curInterTime;
    // Thirty seconds are twice the interval, so a timer that still ran would have become ready.
    b.Frames(30, 1.0f);
    EXPECT_EQ(ads().curInterTime, before);
    EXPECT_FALSE(ads().isReadyInterTime);
    ads().ShowShowInterstitialAD();
    EXPECT_EQ(b.network.shows[AdFormat::Interstitial], 0);
    EXPECT_TRUE(b.test.Logged("【Skip Inter! IsRemoveAD_True:InterTime_False"));
}

TEST(AdManagerStoredSwitchTest, OnlyAStoredOneSwitchesInterstitialsOff) {
    struct Case {
        std::optional<int> stored;
        bool off;
    };
    const Case cases[] = {{std::nullopt, false}, {1, true}, {-1, false}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        testing::BundleWorld<testing::ManualAdNetwork> b;
        // The value has to be in the store before the bundle starts, which is why these cases
        // build their own world instead of using the fixture.
        if (c.stored) b.store.SetInt("REMOVE_NO_KEY", *c.stored);
        b.StartBundle();
        // The 99 only labels the case with nothing stored in a failure message.
        EXPECT_EQ(AdManager::Instance().IsRemoveAD(), c.off) << c.stored.value_or(99);
    }
}

TEST_F(AdManagerTest, LoadFailuresBackOffLongerEachTimeInARow) {
    EXPECT_EQ(b.network.loads[AdFormat::Rewarded], 1);
    // The first failure asks again as soon as the one-second pacing allows.
    b.network.FailLoad(AdFormat::Rewarded, "no fill");
    // Quarter seconds add up exactly in a float: three frames give 0.75 s and no request, the
    // fourth gives 1 s and the second request.
    b.Frames(3, 0.25f);
    EXPECT_EQ(b.network.loads[AdFormat::Rewarded], 1);
    b.Frames(1, 0.25f);
    EXPECT_EQ(b.network.loads[AdFormat::Rewarded], 2);
    // The second one in a row waits a second more.
    b.network.FailLoad(AdFormat::Rewarded, "no fill");
    // Now the wait is 2 s: seven frames give 1.75 s, the eighth completes it.
    b.Frames(7, 0.25f);
    EXPECT_EQ(b.network.loads[AdFormat::Rewarded], 2);
    b.Frames(1, 0.25f);
    EXPECT_EQ(b.network.loads[AdFormat::Rewarded], 3);
    EXPECT_TRUE(
        b.test.Logged("【HandleRewardedAdFailedToLoad event received with message: no fill"));
    // A successful load clears the count and the wait, so a later failure starts again from the
    // shortest wait.
    b.network.FinishLoad(AdFormat::Rewarded);
    const WaitRequest* wait = AdsHandler::Instance().GetWaitRequest(RequestType::Reward);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->RequestCount, 0);
    EXPECT_EQ(wait->waitTime, 0);
}

TEST(WaitRequestTest, EachFailureInARowAddsTwiceTheWaitOfTheOneBefore) {
    WaitRequest wait(RequestType::Reward);
    // The first failure adds nothing and the second adds 1 s; from there the added time doubles.
    // The total goes 0, 1, 3, 7, 15, all exact in a float, so the differences can be compared with
    // ==.
    const float added[] = {0, 1, 2, 4, 8};
    for (float a : added) {
        float before = wait.waitTime;
        wait.AddFailTime();
        EXPECT_EQ(wait.waitTime - before, a) << wait.RequestCount;
    }
    EXPECT_FALSE(wait.IsReadyRequest());
    wait.RemoveFailTime();
    EXPECT_TRUE(wait.IsReadyRequest());
    EXPECT_EQ(wait.RequestCount, 0);
    // One delay holds requests back for a second: still closed after 0.5 s, open after 1 s.
    wait.AddDelayTime();
    wait.Update(0.5f);
    EXPECT_FALSE(wait.IsReadyRequest());
    wait.Update(0.5f);
    EXPECT_TRUE(wait.IsReadyRequest());
}

}  // namespace
}  // namespace game
