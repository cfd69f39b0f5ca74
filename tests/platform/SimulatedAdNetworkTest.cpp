/*
 * Drives a simulated advert network by hand and checks which callbacks arrive, in what order and
 * at what simulated time. Nothing happens by itself: Load, Show and Hide only make requests, and
 * Update moves the clock and delivers the callbacks, so a test always updates before it looks at
 * the journal. The fixture's callbacks write into that journal, and Take empties it so that each
 * check sees only what came since the last one. The later tests add live rules for fill rate, cap
 * and show length on top of the same network.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SimulatedAdNetwork.h"

namespace platform {
namespace {

// One advert of each format whose callbacks write into one shared journal.
class SimulatedAdNetworkTest : public ::testing::Test {
  protected:
    // The tests below rest on these two numbers: a load takes 1 second and a full-screen advert
    // runs for 3.
    SimulatedAdNetworkTest() : net(SimulatedAdNetwork::Options{1.0f, 3.0f}) {
        rewarded = Make(AdFormat::Rewarded, "rv");
        inter = Make(AdFormat::Interstitial, "inter");
        banner = Make(AdFormat::Banner, "banner");
    }

    // The callbacks copy the name because they run long after this call has returned; the error
    // texts are dropped, so the journal shows only that something failed.
    AdHandle Make(AdFormat format, const std::string& name) {
        AdCallbacks cb;
        cb.loaded = [this, name] { journal.push_back(name + " loaded"); };
        cb.loadFailed = [this, name](const std::string&) { journal.push_back(name + " failed"); };
        cb.opened = [this, name] { journal.push_back(name + " opened"); };
        cb.failedToShow = [this, name](const std::string&) {
            journal.push_back(name + " failedToShow");
        };
        cb.closed = [this, name] { journal.push_back(name + " closed"); };
        cb.rewarded = [this, name] { journal.push_back(name + " rewarded"); };
        return net.Create(format, name, cb);
    }

    // Advances in 0.25 s steps.
    void Run(float seconds) {
        // Run(1) makes four updates, at t = 0, 0.25, 0.5 and 0.75. The small margin keeps a
        // rounding error from adding a fifth. A length that is not a multiple of 0.25 is rounded
        // up.
        for (float t = 0; t < seconds - 1e-4f; t += 0.25f) net.Update(0.25f);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping hands over the lines and leaves the journal empty in one step.
        out.swap(journal);
        return out;
    }

    SimulatedAdNetwork net;
    AdHandle rewarded = 0, inter = 0, banner = 0;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(SimulatedAdNetworkTest, LoadsAfterTheDelayAndShowsForAFewSecondsThenRewardsAndCloses) {
    bool initialized = false;
    net.Initialize([&] { initialized = true; });
    EXPECT_FALSE(initialized);  // never from inside the call
    // An update of zero seconds delivers what is waiting without moving the clock.
    net.Update(0);
    EXPECT_TRUE(initialized);

    net.Load(rewarded);
    Run(0.75f);
    EXPECT_FALSE(net.IsLoaded(rewarded));
    // The fourth quarter second completes the 1 second delay; three were not enough.
    Run(0.25f);
    EXPECT_TRUE(net.IsLoaded(rewarded));
    EXPECT_EQ(Take(), Journal{"rv loaded"});

    net.Show(rewarded);
    EXPECT_FALSE(net.IsLoaded(rewarded));  // shown once
    EXPECT_TRUE(net.AnyFullScreenShowing());
    net.Update(0);
    EXPECT_EQ(Take(), Journal{"rv opened"});
    // 2.75 s is one step short of the 3 second show, so the advert must still be open; the next
    // step ends it, with the reward before the close.
    Run(2.75f);
    EXPECT_TRUE(Take().empty());
    Run(0.25f);
    EXPECT_EQ(Take(), (Journal{"rv rewarded", "rv closed"}));
    EXPECT_FALSE(net.AnyFullScreenShowing());
}

TEST_F(SimulatedAdNetworkTest, InterstitialsCloseWithoutRewardAndBannersStayUntilHidden) {
    net.Load(inter);
    net.Load(banner);
    Run(1);
    EXPECT_EQ(Take(), (Journal{"inter loaded", "banner loaded"}));
    net.Show(inter);
    Run(3);
    EXPECT_EQ(Take(), (Journal{"inter opened", "inter closed"}));

    net.Show(banner);
    // More than three times the full-screen length, to show that no timer closes a banner.
    Run(10);
    EXPECT_EQ(Take(), Journal{"banner opened"});
    EXPECT_TRUE(net.IsShowing(banner));
    net.Hide(banner);
    // Hiding is also reported from an update and not from inside Hide.
    net.Update(0);
    EXPECT_EQ(Take(), Journal{"banner closed"});
    EXPECT_FALSE(net.IsShowing(banner));
}

TEST_F(SimulatedAdNetworkTest, ShowingWithoutALoadedAdvertReportsAFailureToShow) {
    net.Show(rewarded);
    net.Update(0);
    EXPECT_EQ(Take(), Journal{"rv failedToShow"});
    net.Load(rewarded);
    net.Load(inter);
    Run(1);
    Take();
    // Both adverts are loaded by now, so the interstitial's failure comes from the other one being
    // on screen, not from a missing load.
    net.Show(rewarded);
    net.Show(inter);  // one full-screen advert at a time
    net.Update(0);
    EXPECT_EQ(Take(), (Journal{"rv opened", "inter failedToShow"}));
}

TEST_F(SimulatedAdNetworkTest, UnreadyWithdrawsAdvertsUntilAnotherModeBringsThemBack) {
    net.Load(rewarded);
    Run(1);
    Take();
    ASSERT_TRUE(net.SetMode("unready"));
    // Unready takes back even an advert that had finished loading, without any callback.
    EXPECT_FALSE(net.IsLoaded(rewarded));
    net.Load(inter);
    // Thirty times the load delay: a load asked for in this mode neither finishes nor fails, it
    // waits.
    Run(30);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(net.IsLoaded(inter));

    ASSERT_TRUE(net.SetMode("ready"));
    // No new Load is made. The withdrawn advert and the waiting one both start a full delay at the
    // mode change, so nothing arrives at 0.75 s and both arrive at 1 s.
    Run(0.75f);
    EXPECT_TRUE(Take().empty());
    Run(0.25f);
    EXPECT_TRUE(net.IsLoaded(rewarded));
    EXPECT_TRUE(net.IsLoaded(inter));
    EXPECT_EQ(Take(), (Journal{"rv loaded", "inter loaded"}));
}

TEST_F(SimulatedAdNetworkTest, FailMakesTheNextLoadOfEachFormatFailOnce) {
    ASSERT_TRUE(net.SetMode("fail"));
    // Fail is not a mode of its own: it marks the next load of each format and leaves the network
    // ready.
    EXPECT_EQ(net.mode(), SimulatedAdNetwork::Mode::Ready);  // loads still take their time
    net.Load(rewarded);
    net.Load(inter);
    Run(1);
    EXPECT_EQ(Take(), (Journal{"rv failed", "inter failed"}));
    EXPECT_FALSE(net.IsLoaded(rewarded));
    net.Load(rewarded);
    Run(1);
    EXPECT_EQ(Take(), Journal{"rv loaded"});
    // The failed request counts as well as the one that succeeded.
    EXPECT_EQ(net.LoadRequests(AdFormat::Rewarded), 2);
}

TEST_F(SimulatedAdNetworkTest, AutoFinishesLoadsAndShowsOnTheNextUpdate) {
    net.Load(rewarded);
    Run(0.25f);
    ASSERT_TRUE(net.SetMode("auto"));  // the load under way finishes at once too
    net.Update(0);
    EXPECT_EQ(Take(), Journal{"rv loaded"});
    net.Show(rewarded);
    // A single update of zero seconds opens, rewards and closes, since this mode has no show time
    // to wait for.
    net.Update(0);
    EXPECT_EQ(Take(), (Journal{"rv opened", "rv rewarded", "rv closed"}));
}

TEST_F(SimulatedAdNetworkTest, WhatACallbackStartsWaitsForTheNextUpdate) {
    ASSERT_TRUE(net.SetMode("auto"));
    // A reload on every load would run for ever if it were delivered in the same update.
    AdCallbacks cb;
    int loads = 0;
    AdHandle again = 0;
    // Captures by reference because the handle is assigned only after the callbacks have been
    // handed to Create.
    cb.loaded = [&] {
        ++loads;
        net.Show(again);
    };
    cb.closed = [&] { net.Load(again); };
    again = net.Create(AdFormat::Interstitial, "loop", cb);
    net.Load(again);
    // Update by update: the first delivers loaded (loads is 1) and the callback asks to show, the
    // second opens and closes and the callback reloads, the third delivers loaded again (loads is
    // 2).
    net.Update(0);
    EXPECT_EQ(loads, 1);
    net.Update(0);  // opened and closed; the reload is requested
    net.Update(0);
    EXPECT_EQ(loads, 2);
}

TEST_F(SimulatedAdNetworkTest, ReleasedAdvertsGetNoMoreCallbacks) {
    net.Load(rewarded);
    net.Release(rewarded);
    // Twice the load delay, so the load under way at the release would have reported by now.
    Run(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(net.IsLoaded(rewarded));
    net.Show(rewarded);  // an unknown handle is ignored
    net.Update(0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SimulatedAdNetworkTest, UnknownModeNamesChangeNothing) {
    // Names must match exactly: other letter case or a trailing space is refused.
    for (const char* name : {"", "READY", "on", "fail "}) EXPECT_FALSE(net.SetMode(name)) << name;
    EXPECT_EQ(net.mode(), SimulatedAdNetwork::Mode::Ready);
}

// The live rules, on units other than the test units.
class LiveAdNetworkTest : public SimulatedAdNetworkTest {
  protected:
    LiveAdNetworkTest() {
        // The unit name alone marks this advert as a test unit; the other adverts use names of
        // their own and come under the live rules.
        testUnit = net.Create(AdFormat::Rewarded, AdNetwork::kTestRewardedUnit, {});
    }
    // Loads and shows the rewarded advert; the seconds it ran, or -1 when it did not load.
    double LoadAndShow(AdHandle ad) {
        net.Load(ad);
        Run(1.0f);
        if (!net.IsLoaded(ad)) return -1;
        net.Show(ad);
        // Opens the advert, so that the length chosen for this show can be read before it runs.
        // The extra half second below makes sure it has closed on return.
        net.Update(0);
        double length = net.ShowSecondsTotal();
        Run(static_cast<float>(length) + 0.5f);
        return length;
    }
    AdHandle testUnit = 0;
};

TEST_F(LiveAdNetworkTest, RewardedAdvertsRunForATimeInTheRangeWhileTestUnitsKeepTheirShortOne) {
    // In order: fill rate, cap in seconds, shortest and longest show. Here every load fills,
    // nothing is capped and shows last 15 to 30 seconds.
    net.SetLiveRules({1.0f, 0.0f, 15.0f, 30.0f});
    for (int i = 0; i < 5; ++i) {
        // An advert that did not load gives -1, which fails the lower bound.
        double length = LoadAndShow(rewarded);
        EXPECT_GE(length, 15.0);
        EXPECT_LE(length, 30.0);
    }
    EXPECT_DOUBLE_EQ(LoadAndShow(testUnit), 3.0);
}

TEST_F(LiveAdNetworkTest, AShownUnitFillsAgainOnlyAfterTheCap) {
    net.SetLiveRules({1.0f, 60.0f, 15.0f, 15.0f});
    ASSERT_EQ(LoadAndShow(rewarded), 15.0);
    net.Load(rewarded);
    Run(50.0f);  // 15.5 s after the advert closed: within the minute's cap
    EXPECT_FALSE(net.IsLoaded(rewarded));
    // Now 60.5 s have passed since the advert closed at the end of its 15 seconds, just over the
    // cap. The one Load call above is enough: it is held through the cap, not refused.
    Run(10.0f);
    EXPECT_TRUE(net.IsLoaded(rewarded));
    // The test unit is never capped.
    EXPECT_EQ(LoadAndShow(testUnit), 3.0);
    EXPECT_EQ(LoadAndShow(testUnit), 3.0);
}

TEST_F(LiveAdNetworkTest, TheFillRateLeavesSomeLoadsUnfilledAndTheAutoModeFillsEveryOne) {
    struct Case {
        float fillRate;
        int least, most;  // filled loads out of 40
    };
    // Rates of 0 and 1 must be exact. At one half, 20 of 40 are expected, and 12 either way leaves
    // room for chance.
    for (Case c : {Case{0.0f, 0, 0}, Case{0.5f, 8, 32}, Case{1.0f, 40, 40}}) {
        net.SetLiveRules({c.fillRate, 0.0f, 15.0f, 15.0f});
        int filled = 0;
        for (int i = 0; i < 40; ++i) {
            net.Load(inter);
            Run(1.0f);
            if (net.IsLoaded(inter)) {
                ++filled;
                net.Show(inter);
                Run(4.0f);
            }
        }
        EXPECT_GE(filled, c.least) << c.fillRate;
        EXPECT_LE(filled, c.most) << c.fillRate;
    }
    // No load could fill by chance at this rate, so the advert below is loaded by the mode alone.
    net.SetLiveRules({0.0f, 0.0f, 15.0f, 15.0f});
    net.SetMode(SimulatedAdNetwork::Mode::Auto);
    net.Load(inter);
    net.Update(0);
    EXPECT_TRUE(net.IsLoaded(inter));
}

TEST(SimulatedAdNetworkServingTest, TestServingIgnoresTheLiveRules) {
    SimulatedAdNetwork net(SimulatedAdNetwork::TestServing());
    // These rules would refuse every load and stretch a show to at least 15 s. The advert loading
    // within 2 s and running for 3 shows that they are not applied, although its unit is not the
    // test unit.
    net.SetLiveRules({0.0f, 600.0f, 15.0f, 30.0f});
    AdHandle ad = net.Create(AdFormat::Rewarded, "live/unit", {});
    net.Load(ad);
    for (int i = 0; i < 8; ++i) net.Update(0.25f);
    ASSERT_TRUE(net.IsLoaded(ad));
    net.Show(ad);
    net.Update(0);
    EXPECT_DOUBLE_EQ(net.ShowSecondsTotal(), 3.0);
}

}  // namespace
}  // namespace platform
