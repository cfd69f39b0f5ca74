#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/core/Send.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/RateMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/LevelWindow.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/OfflineWindow.h"
#include "game/ui/PopupTestSupport.h"
#include "game/ui/RateWindow.h"
#include "game/ui/UiFormat.h"
#include "game/ui/WindowMgr.h"

namespace game {
namespace {

using testing::PopupTest;

bool Has(const std::vector<std::string>& events, const std::string& e) {
    return std::find(events.begin(), events.end(), e) != events.end();
}

// --- level up --------------------------------------------------------------------------------

class LevelWindowTest : public PopupTest {
  protected:
    void LevelUp() {
        auto& game = GameMgr::Instance();
        game.AddExp(game.GetExpNeed());
    }
    LevelWindow* Window() { return LevelWindow::Instance(); }
};

TEST_F(LevelWindowTest, OffersThirtySecondsOfEarningsAndPaysThemOnCollect) {
    SetEarnings(10);
    LevelUp();
    ASSERT_TRUE(game.IsOpen("LevelWindow"));
    game.Seconds(0.5f);
    EXPECT_DOUBLE_EQ(Window()->reward(), 300);
    EXPECT_EQ(TextOf(Window(), "Root/BG/missionsBg/txtCount"), "300");
    EXPECT_EQ(TextOf(Window(), "Root/BG/btnAD/txtCash"), ui::CoinString(3000));
    EXPECT_EQ(TextOf(Window(), "Root/BG/btnAD/txt"), "x10");
    EXPECT_EQ(TextOf(Window(), "Root/BG/txtLevel"), "LEVEL 2");

    // The plain collect button waits 1.2 s: a tap on its place before then does nothing.
    const double before = Coins();
    EXPECT_FALSE(Shown(Window(), "Root/BG/btnClose"));
    game.Seconds(0.5f);
    EXPECT_FALSE(Shown(Window(), "Root/BG/btnClose"));
    game.Seconds(0.3f);
    ASSERT_TRUE(Shown(Window(), "Root/BG/btnClose"));

    Tap(Window(), "Root/BG/btnClose");
    EXPECT_FALSE(Window()->hasOpen());
    Tap(Window(), "Root/BG/btnClose");  // again while it shrinks away
    // In the wallet at once, so a save in the next second already holds it; only the top bar's
    // counter waits for the flying coins.
    EXPECT_DOUBLE_EQ(Coins(), before + 300);
    game.Seconds(1.1f);
    EXPECT_DOUBLE_EQ(Coins(), before + 300);
    game.Seconds(2);
    EXPECT_DOUBLE_EQ(Coins(), before + 300);
    // Closed at level 2: the upgrade button's second lesson begins.
    EXPECT_EQ(GuideMgr::Instance().GetGuideData(GuideId::BtnUpgrade2)->GuideState(),
              State::Starting);
}

TEST_F(LevelWindowTest, AWatchedAdvertPaysTenTimesInsteadOfThePlainReward) {
    SetEarnings(10);
    WaitForAdverts();
    LevelUp();
    game.Seconds(0.5f);
    EXPECT_FALSE(Shown(Window(), "Root/BG/btnAD/btnCollectUnactive"));
    const double before = Coins();
    Tap(Window(), "Root/BG/btnAD");
    ASSERT_TRUE(game.ads.AnyFullScreenShowing());
    game.Seconds(4);  // the advert, its reward and the credit a second later
    EXPECT_FALSE(Window()->hasOpen());
    game.Seconds(1.2f);
    EXPECT_DOUBLE_EQ(Coins(), before + 3000);
    EXPECT_TRUE(Has(game.analytics.design, "ad_LevelUp_Done"));
}

TEST_F(LevelWindowTest, WithoutAnAdvertTheAdvertButtonIsCoveredAndDoesNothing) {
    game.ads.SetMode(platform::SimulatedAdNetwork::Mode::Unready);
    SetEarnings(10);
    LevelUp();
    game.Seconds(0.5f);
    EXPECT_TRUE(Shown(Window(), "Root/BG/btnAD/btnCollectUnactive"));
    Tap(Window(), "Root/BG/btnAD");
    game.Seconds(5);
    EXPECT_TRUE(Window()->hasOpen());
    // An advert that finishes loading uncovers it while the window is open.
    game.ads.SetMode(platform::SimulatedAdNetwork::Mode::Ready);
    WaitForAdverts();
    EXPECT_FALSE(Shown(Window(), "Root/BG/btnAD/btnCollectUnactive"));
}

TEST_F(LevelWindowTest, ClosingAboveLevelTwoAsksForARatingOnlyAfterTheFirstMinute) {
    GameMgr::Instance().Level().SetValue(2);
    RateMgr& rate = RateMgr::Instance();
    auto levelUpAndClose = [&] {
        LevelUp();
        game.Seconds(1.5f);
        Tap(Window(), "Root/BG/btnClose");
    };
    // Half a minute in: no prompt, nothing counted.
    levelUpAndClose();
    game.Seconds(1);
    EXPECT_FALSE(game.IsOpen("RateWindow"));
    EXPECT_EQ(rate.RateCount(), 0);

    world().clock().AddOffset(60);
    levelUpAndClose();
    game.Seconds(0.6f);  // the window's shrink and most of the half second after it
    EXPECT_FALSE(game.IsOpen("RateWindow"));
    game.Seconds(0.3f);
    ASSERT_TRUE(game.IsOpen("RateWindow"));
    EXPECT_EQ(rate.RateCount(), 1);
    game.Seconds(0.5f);
    Tap(RateWindow::Instance(), "Root/BG/btnYes");
    EXPECT_FALSE(RateWindow::Instance()->hasOpen());
    EXPECT_TRUE(rate.HasRated());

    // Agreed once: never asked again.
    levelUpAndClose();
    game.Seconds(1);
    EXPECT_FALSE(game.IsOpen("RateWindow"));
    EXPECT_EQ(rate.RateCount(), 1);
}

// --- offline earnings ------------------------------------------------------------------------

TEST(OfflineReward, IsATenthOfUpToAnHourOfEarningsAndNothingBelowTwentyCoins) {
    const double tenth = static_cast<double>(0.1f);
    struct Case {
        double away, perSecond, reward;
    } cases[] = {
        {7200, 10, 3600 * 10 * tenth},  // two hours away: capped at one hour
        {3600, 10, 3600 * 10 * tenth},
        {600, 10, 600 * 10 * tenth},
        {119.9, 1000, 0},  // under two minutes
        {120, 1000, 120 * 1000 * tenth},
        {600, 0.2, 0},  // 12 coins: not worth a window
        {-5, 10, 0},    // never left (the leave time is the largest date-time)
        {0.0 / 0.0, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(OfflineWindow::RewardFor(c.away, c.perSecond), c.reward) << c.away;
}

class OfflineWindowTest : public PopupTest {
  protected:
    // The player puts the game away for seconds and comes back.
    void Away(double seconds) {
        world().SendFocus(false);
        world().clock().AddOffset(seconds);
        world().SendFocus(true);
    }
    OfflineWindow* Window() { return OfflineWindow::Instance(); }
    const double offer = 3600 * 10 * static_cast<double>(0.1f);
};

TEST_F(OfflineWindowTest, ShortOrThinAbsencesOfferNothing) {
    SetEarnings(10);
    Away(90);
    game.Seconds(2);
    EXPECT_FALSE(game.IsOpen("OfflineWindow"));
    SetEarnings(0.2);
    Away(600);
    game.Seconds(2);
    EXPECT_FALSE(game.IsOpen("OfflineWindow"));
}

TEST_F(OfflineWindowTest, TwoHoursAwayOfferAnHourAndEachChoicePaysItsMultiple) {
    struct Case {
        const char* choice;
        int diamonds;
        double paid;
        int diamondsLeft;
        bool closes;
    } cases[] = {
        {"Root/BG/btnClose", 0, 1, 0, true},
        {"Root/BG/btnAD", 0, 2, 0, true},
        {"Root/BG/btnDiamond", 30, 3, 0, true},
        {"Root/BG/btnDiamond", 29, 0, 29, false},
    };
    SetEarnings(10);
    WaitForAdverts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + " with " + std::to_string(c.diamonds));
        GameMgr::Instance().Diamond().SetValue(c.diamonds);
        Away(7200);
        game.Seconds(0.9f);
        EXPECT_FALSE(game.IsOpen("OfflineWindow"));  // it comes a second after the return
        game.Seconds(0.5f);
        ASSERT_TRUE(game.IsOpen("OfflineWindow"));
        EXPECT_DOUBLE_EQ(Window()->reward(), offer);
        EXPECT_EQ(TextOf(Window(), "Root/BG/missionsBg/txtCount"), ui::CoinString(offer));
        EXPECT_EQ(Shown(Window(), "Root/BG/btnDiamond/btnCollectUnactive"), c.diamonds < 30);

        const double before = Coins();
        Tap(Window(), c.choice);
        game.Seconds(5.5f);  // long enough for an advert and the credit after it
        EXPECT_DOUBLE_EQ(Coins(), before + c.paid * offer);
        EXPECT_EQ(Diamonds(), c.diamondsLeft);
        EXPECT_EQ(Window()->hasOpen(), !c.closes);
        if (!c.closes) Tap(Window(), "Root/BG/btnClose");
        game.Seconds(1.5f);
    }
    EXPECT_TRUE(Has(game.analytics.design, "ad_Offline_BtnDisplay"));
}

TEST_F(OfflineWindowTest, AReturnWhileTheOfferIsUpOnlyRefreshesItsAmount) {
    // A fixed clock: saving on focus loss takes real time, and a loaded machine would pay it.
    world().clock().SetFixed(world().clock().Now());
    SetEarnings(10);
    Away(7200);
    game.Seconds(1.5f);
    ASSERT_TRUE(game.IsOpen("OfflineWindow"));
    SetEarnings(1);
    Away(600);
    game.Seconds(1.5f);
    EXPECT_TRUE(game.IsOpen("OfflineWindow"));
    EXPECT_NEAR(Window()->reward(), 600 * 1 * static_cast<double>(0.1f), 1e-3);
    EXPECT_EQ(TextOf(Window(), "Root/BG/missionsBg/txtCount"), "60");
}

TEST(OfflineRestart, ComingBackTwoHoursAfterQuittingOffersTheFirstHour) {
    platform::MemoryPreferenceStore store;
    const engine::DateTime left = engine::DateTime::FromCivil(2026, 3, 1, 9, 0, 0);
    {
        testing::UiGame first(store);
        first.world().clock().SetFixed(left);
        ASSERT_TRUE(first.Start());
        first.Seconds(1.5f);
        // A first start has never been left: nothing to offer.
        EXPECT_FALSE(first.IsOpen("OfflineWindow"));
        first.world().SendQuit();
    }
    testing::UiGame again(store);
    again.world().clock().SetFixed(left.AddSeconds(7200));
    // This harness keeps no farm files, so the restarted farm is set to earn 10 a second just
    // before the clock offers the window (a handler added first is called first).
    Send::RegisterMsg(SendType::OpenGame,
                      {engine::CallbackId::Token(&store), [](const MsgPayload&) {
                           GameMgr::Instance().SetEarnPerSecSource([] { return 10.0; });
                       }});
    ASSERT_TRUE(again.Start());
    EXPECT_FALSE(again.IsOpen("OfflineWindow"));  // a second after the return
    const double perSecond = 10;
    again.Seconds(1.5f);
    ASSERT_TRUE(again.IsOpen("OfflineWindow"));
    // Opened over the farm's windows, which stay up beneath it.
    EXPECT_EQ(WindowMgr::Instance().openList().back(), "OfflineWindow");
    EXPECT_TRUE(again.IsOpen("MainWindow"));
    EXPECT_NEAR(OfflineWindow::Instance()->reward(), 3600 * perSecond * static_cast<double>(0.1f),
                1e-6);
}

// --- flying bonus ----------------------------------------------------------------------------

class FlyRewardWindowTest : public PopupTest {
  protected:
    FlyRewardWindow* Window() { return FlyRewardWindow::Instance(); }
};

TEST_F(FlyRewardWindowTest, ShowsTheOfferOfItsKind) {
    SetEarnings(2);
    struct Case {
        RewardType type;
        const char* icon;
        std::string text;
        double count;
    } cases[] = {
        {RewardType::AutoCollect, "Image_autoCollect", "Auto egg collection\nfor 180s", 180},
        {RewardType::DoubleExp, "Image_speed", "Exp x2 for 180s", 180},
        {RewardType::Coin, "Image_coin", "+600", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        Window()->Open(c.type);
        EXPECT_EQ(TextOf(Window(), "Root/BG/BG2/txtCount"), c.text);
        EXPECT_DOUBLE_EQ(Window()->rewardCount(), c.count);
        for (const char* icon : {"Image_autoCollect", "Image_speed", "Image_coin"})
            EXPECT_EQ(Shown(Window(), std::string("Root/BG/BG2/") + icon),
                      std::string(icon) == c.icon)
                << icon;
        game.Seconds(1.6f);
        Tap(Window(), "Root/BG/btnClose");
        game.Seconds(0.5f);
    }
    // Another kind keeps the last text and says so.
    Window()->Open(RewardType::Diamond);
    EXPECT_EQ(TextOf(Window(), "Root/BG/BG2/txtCount"), "+600");
    EXPECT_TRUE(game.test().Logged("not add: Diamond"));
}

TEST_F(FlyRewardWindowTest, AWatchedAdvertStartsTheBoostAndCloses) {
    WaitForAdverts();
    Window()->Open(RewardType::AutoCollect);
    game.Seconds(0.5f);
    EXPECT_FALSE(Shown(Window(), "Root/BG/btnClose"));  // for the first 1.5 s
    Tap(Window(), "Root/BG/btnCollect");
    game.Seconds(4);
    EXPECT_FALSE(Window()->hasOpen());
    RewardData* boost = RewardMgr::Instance().GetRewardData(RewardType::AutoCollect);
    EXPECT_GT(boost->RewardValue(), 175);
    EXPECT_TRUE(Has(game.analytics.design, "ad_AutoCollect_Done"));
}

TEST_F(FlyRewardWindowTest, WithoutAnAdvertItSaysSoAndStaysOpen) {
    game.ads.SetMode(platform::SimulatedAdNetwork::Mode::Unready);
    Window()->Open(RewardType::DoubleExp);
    game.Seconds(0.5f);
    Tap(Window(), "Root/BG/btnCollect");
    EXPECT_EQ(TextOf(MsgTipWindow::Instance(), "imgBG/txtTitle"),
              "The advertisement is not ready!");
    EXPECT_TRUE(Shown(MsgTipWindow::Instance(), "imgBG"));
    game.Seconds(4);
    EXPECT_TRUE(Window()->hasOpen());
    EXPECT_FALSE(RewardMgr::Instance().GetRewardData(RewardType::DoubleExp)->IsReward());
}

}  // namespace
}  // namespace game
