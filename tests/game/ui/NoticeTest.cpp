/*
 * Checks the notice bar: each Show replaces the text and plays the animation from its start, even
 * when an earlier notice is still running. It then follows two refused hatch purchases, for lack
 * of coins and for a full coop, to the message each one leaves in the bar.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/motion/Animator.h"
#include "game/economy/GameMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/HatchData.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/PopupTestSupport.h"

namespace game {
namespace {

class NoticeTest : public testing::PopupTest {
  protected:
    MsgTipWindow* Tip() { return MsgTipWindow::Instance(); }
    std::string Notice() { return TextOf(Tip(), "imgBG/txtTitle"); }
    engine::Animator* Anim() { return At(Tip(), "imgBG")->GetComponent<engine::Animator>(); }
};

TEST_F(NoticeTest, ANoticeRestartsItsAnimationWithTheNewText) {
    EXPECT_FALSE(Shown(Tip(), "imgBG"));
    MsgTipWindow::Show("first");
    EXPECT_TRUE(Shown(Tip(), "imgBG"));
    EXPECT_TRUE(Anim()->IsInState(MsgTipWindow::kTipState));
    // Moves the first animation past 0.3 of its length, so a reading below 0.05 after the second
    // Show can only come from a restart.
    game.Seconds(0.8f);
    EXPECT_GT(Anim()->normalizedTime(), 0.3f);
    MsgTipWindow::Show("second");
    EXPECT_EQ(Notice(), "second");
    EXPECT_LT(Anim()->normalizedTime(), 0.05f);
}

TEST_F(NoticeTest, ARefusedPurchaseSaysWhy) {
    HatchData* hatch = ChickenMgr::Instance().GetHatchData(1);
    ASSERT_NE(hatch, nullptr);
    GameMgr::Instance().Coin().SetValue(1e12);
    ASSERT_TRUE(hatch->TryBuy());  // the first one is free; the next one is not
    GameMgr::Instance().Coin().SetValue(0);
    EXPECT_FALSE(hatch->TryBuy());
    EXPECT_EQ(Notice(), "Cash is not enough!");
    // Coins are plentiful again, so this refusal has to come from the full coop.
    GameMgr::Instance().Coin().SetValue(1e12);
    while (!ChickenMgr::Instance().IsChickenFull()) ChickenMgr::Instance().CreateChicken(1);
    // Blanks the bar so that the text read below was written by this TryBuy.
    MsgTipWindow::Show("");
    EXPECT_FALSE(hatch->TryBuy());
    EXPECT_EQ(Notice(), "Chicken is full!\nPlease upgrade the coop.");
}

}  // namespace
}  // namespace game
