/*
 * Follows the prize wheel from its layout through an advert and a spin to the payout. The central
 * rule is that the prize is already drawn while the wheel turns, and that the wheel must come to
 * rest on that same prize and pay it once stopped. Other tests switch the simulated adverts to
 * unready, which makes the spin button answer with a tip and gives a quick way to see whether it
 * reacts at all. Earnings and advert mode are set before the window opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/economy/SpinInfo.h"
#include "game/economy/SpinMgr.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/PopupTestSupport.h"
#include "game/ui/SpinWindow.h"
#include "game/ui/UiFormat.h"
#include "game/ui/WindowMgr.h"

namespace game {
namespace {

// An angle brought into [0, 360).
float Wrap(float degrees) {
    // fmod keeps the sign of its input, so negative angles need a full turn added: -45 becomes
    // 315, while 405 becomes 45.
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

class SpinWindowTest : public testing::PopupTest {
  protected:
    // Called by the tests and not from SetUp, because they prepare earnings or adverts first.
    void Open() {
        WindowMgr::Instance().OpenWindow<SpinWindow>();
        game.Seconds(0.5f);
    }
    SpinWindow* Window() { return SpinWindow::Instance(); }
};

TEST_F(SpinWindowTest, TheWheelShowsEachPrizeOnItsSegment) {
    SetEarnings(2);
    Open();
    const auto& prizes = SpinMgr::Instance().spinList();
    const auto& views = Window()->viewList();
    ASSERT_EQ(prizes.size(), 8u);
    ASSERT_EQ(views.size(), 8u);
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(i);
        // Compares addresses: a view must point at the manager's own entry. The spin test finds
        // the drawn segment by the same identity.
        EXPECT_EQ(views[i].spinInfo(), &prizes[i]);
        // Eight segments share 360 degrees, 45 each, laid out in the negative direction. Segment 2
        // sits at -90, which the transform may report as 270, hence Wrap on both sides below.
        EXPECT_FLOAT_EQ(views[i].angle(), -45.0f * static_cast<float>(i));
        EXPECT_NEAR(Wrap(views[i].go()->transform().localEulerAngles().z),
                    Wrap(-45.0f * static_cast<float>(i)), 1e-3f);
        auto* icon = views[i].go()->Find("Image")->GetComponent<engine::Image>();
        auto* count = views[i].go()->Find("Text")->GetComponent<engine::Text>();
        if (prizes[i].GetRewardType() == RewardType::Coin) {
            EXPECT_EQ(icon->sprite(), "coin_02");
            // Coin prizes scale with earnings, here 2, so a Value of 300 would read as 600 coins.
            // Diamond prizes are shown unscaled.
            EXPECT_EQ(count->text(), ui::CoinString(2.0 * prizes[i].RefData().Value));
        } else {
            EXPECT_EQ(icon->sprite(), "diamond_11");
            EXPECT_EQ(count->text(), std::to_string(prizes[i].RefData().Value));
        }
    }
    EXPECT_TRUE(std::find(game.analytics.design.begin(), game.analytics.design.end(),
                          "ad_Spin_BtnDisplay") != game.analytics.design.end());
}

TEST_F(SpinWindowTest, AnAdvertTurnsTheWheelOntoTheDrawnPrizeWhichIsPaidWhenItStops) {
    SetEarnings(2);
    WaitForAdverts();
    Open();
    // The second round reuses the open window, so the landing is also checked for a wheel that has
    // already turned once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const double coins = Coins();
        const int diamonds = Diamonds();
        Tap(Window(), "Root/BG/btnHire");
        game.Seconds(3.2f);  // the advert, then 0.1 s to its reward
        ASSERT_TRUE(Window()->spinning());
        // Read while the wheel still turns, so the checks below compare the landing and the payout
        // with a prize fixed beforehand.
        const SpinInfo* prize = SpinMgr::Instance().GetSpinInfo(Window()->spinIndex());
        ASSERT_NE(prize, nullptr);
        // Neither button reacts while the wheel turns.
        Tap(Window(), "Root/BG/btnClose");
        Tap(Window(), "Root/BG/btnHire");
        EXPECT_TRUE(Window()->hasOpen());
        EXPECT_FALSE(game.ads.AnyFullScreenShowing());
        EXPECT_DOUBLE_EQ(Coins(), coins);
        game.Seconds(3);
        ASSERT_FALSE(Window()->spinning());
        // The drawn segment points up, at the pointer.
        float angle = 0;
        // A segment is at the top when its own angle and the wheel's rotation cancel out: one at
        // -90 needs the wheel at 90, give or take full turns.
        for (const SpinView& v : Window()->viewList())
            if (v.spinInfo() == prize) angle = v.angle();
        // The half degree keeps the sum away from the wrap point. A rest at -0.01 would otherwise
        // wrap to 359.99 and fail, but with the offset it reads 0.49.
        EXPECT_NEAR(Wrap(Window()->wheel()->transform().localEulerAngles().z + angle + 0.5f), 0.5f,
                    0.05f);
        game.Seconds(1.1f);
        if (prize->GetRewardType() == RewardType::Coin) {
            EXPECT_DOUBLE_EQ(Coins(), coins + 2.0 * prize->RefData().Value);
            EXPECT_EQ(Diamonds(), diamonds);
        } else {
            EXPECT_EQ(Diamonds(), diamonds + prize->RefData().Value);
            EXPECT_DOUBLE_EQ(Coins(), coins);
        }
        WaitForAdverts();  // the next advert loads for another turn
    }
    Tap(Window(), "Root/BG/btnClose");
    EXPECT_FALSE(Window()->hasOpen());
}

TEST_F(SpinWindowTest, WithoutAnAdvertTheSpinButtonOnlySaysSo) {
    game.ads.SetMode(platform::SimulatedAdNetwork::Mode::Unready);
    Open();
    Tap(Window(), "Root/BG/btnHire");
    EXPECT_EQ(TextOf(MsgTipWindow::Instance(), "imgBG/txtTitle"),
              "The advertisement is not ready!");
    // Longer than the 3.2 s after which the advert test finds the wheel turning, so a delayed spin
    // would show here.
    game.Seconds(4);
    EXPECT_FALSE(Window()->spinning());
}

TEST_F(SpinWindowTest, ButtonsActOnlyWhileTheWindowIsOpen) {
    game.ads.SetMode(platform::SimulatedAdNetwork::Mode::Unready);
    Open();
    auto* spin = At(Window(), "Root/BG/btnHire")->GetComponent<engine::Button>();
    WindowMgr::Instance().CloseWindow<SpinWindow>();
    game.Seconds(0.5f);
    // Invokes the click directly, so the check concerns the window's handler and not whether a
    // closed window can be tapped.
    spin->onClick.Invoke();
    EXPECT_FALSE(Shown(MsgTipWindow::Instance(), "imgBG"));
    // Opened again, they answer again.
    Open();
    spin->onClick.Invoke();
    EXPECT_TRUE(Shown(MsgTipWindow::Instance(), "imgBG"));
}

}  // namespace
}  // namespace game
