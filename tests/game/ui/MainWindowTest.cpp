/*
 * Drives the main window of a started game and checks what the player sees: which buttons appear,
 * prices, boost timers, the sliding upgrade panel, the guide markers and the flying bonus. Tests
 * change a value in the economy or press a button, then read the objects below the window by path.
 * Most values reach the screen at once, so those checks need no frames in between; only the slide
 * and the bonus have to let game time pass.
 */
#include "game/ui/MainWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggEntity.h"
#include "game/farm/HatchData.h"
#include "game/ui/ChickenItem.h"
#include "game/ui/UiFormat.h"
#include "game/ui/UiGame.h"

namespace game {
namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(game.Start()); }

    // A wrong path is recorded as a failure and null is returned, which Shown turns into false.
    engine::GameObject* At(const char* path) {
        engine::GameObject* o = MainWindow::Instance()->gameObject()->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // This reads the object's own switch, not whether its parents are active too.
    bool Shown(const char* path) { return At(path) && At(path)->activeSelf(); }
    std::string TextOf(const char* path) { return At(path)->GetComponent<engine::Text>()->text(); }
    // Runs the button's handlers directly and not through a simulated tap, so nothing lying over
    // the button plays a part.
    void Click(const char* path) { At(path)->GetComponent<engine::Button>()->onClick.Invoke(); }
    State Step(GuideId id) { return GuideMgr::Instance().GetGuideData(id)->GuideState(); }

    // Declared before the game that uses it, so that it is destroyed after it.
    platform::MemoryPreferenceStore store;
    testing::UiGame game{store};
};

// Checks both sides of the first limit: 2 collected eggs show nothing, and 3 show the buy button
// and start its guide. The task button is still hidden at 3 and there at 20. The upgrade button
// depends on something else, the first purchase of type 1.
TEST_F(MainWindowTest, ButtonsAppearAsThePlayerProgresses) {
    auto& eggs = EggEntity::CollectEggCount();
    eggs.SetValue(2);
    EXPECT_FALSE(Shown("Root/BG/Buttons/BtnEgg"));
    EXPECT_FALSE(Shown("Root/BG/Buttons/BtnTask"));
    eggs.SetValue(3);
    EXPECT_TRUE(Shown("Root/BG/Buttons/BtnEgg"));
    EXPECT_EQ(Step(GuideId::HatchBtn), State::Starting);
    EXPECT_TRUE(Shown("Root/BG/Buttons/BtnEgg/Guide"));
    EXPECT_FALSE(Shown("Root/BG/Buttons/BtnTask"));
    eggs.SetValue(20);
    EXPECT_TRUE(Shown("Root/BG/Buttons/BtnTask"));

    EXPECT_FALSE(Shown("Root/BG/Buttons/BtnUpgrade"));
    ChickenMgr::Instance().GetHatchData(1)->TotalBuyCount().SetValue(1);
    EXPECT_TRUE(Shown("Root/BG/Buttons/BtnUpgrade"));
}

// With 7 as the highest type, the bar shows 7 and 8, the list shows types 1 to 7, and type 3 is
// offered for sale. The next test sets 6 and gets type 2, so the offer lies four below the highest
// type in both.
TEST_F(MainWindowTest, TheHighestTypeChoosesTheListAndTheOfferedChicken) {
    ChickenMgr::Instance().HighestType().SetValue(7);
    EXPECT_EQ(TextOf("Root/Top/FillChicken/FillBg/Text (1)"), "7");
    EXPECT_EQ(TextOf("Root/Top/FillChicken/FillBg/Text (2)"), "8");
    int shown = 0;
    for (ChickenItem* item : MainWindow::Instance()->chickenItemList()) {
        EXPECT_EQ(item->gameObject()->activeSelf(), item->Type() <= 7) << item->Type();
        if (item->gameObject()->activeSelf()) ++shown;
    }
    EXPECT_EQ(shown, 7);
    // Listed from the highest type down.
    EXPECT_EQ(MainWindow::Instance()->chickenItemList().front()->Type(), 20);
    EXPECT_EQ(MainWindow::Instance()->showChickenType(), 3);
    HatchData* hatch = ChickenMgr::Instance().GetHatchData(3);
    EXPECT_EQ(TextOf("Root/BG/Buttons/BtnEgg/txtCount"), ui::CoinString(hatch->GetCost()));
}

TEST_F(MainWindowTest, TheBuyPriceTurnsRedWhenTheCoinsFallShort) {
    ChickenMgr::Instance().HighestType().SetValue(6);  // offers type 2, which has a price
    double cost = ChickenMgr::Instance().GetHatchData(2)->GetCost();
    auto* price = At("Root/BG/Buttons/BtnEgg/txtCount")->GetComponent<engine::Text>();
    // Having exactly the price is enough, so the text stays white. One coin less turns it red.
    GameMgr::Instance().Coin().SetValue(cost);
    EXPECT_EQ(price->color(), engine::Color(1, 1, 1, 1));
    GameMgr::Instance().Coin().SetValue(cost - 1);
    EXPECT_EQ(price->color(), engine::Color(1, 0, 0, 1));
}

TEST_F(MainWindowTest, BoostTimersShowTheirRemainingTimeWhileTheyRun) {
    RewardData* boost = RewardMgr::Instance().GetRewardData(RewardType::AutoCollect);
    EXPECT_FALSE(Shown("Root/Top/LeftPanel/TimeProgress/AutoCollect"));
    // The value is in seconds and is shown as minutes and seconds: 125 is 2 * 60 + 5, so "02:05".
    // At 0 the timer is hidden.
    boost->SetRewardValue(125);
    EXPECT_TRUE(Shown("Root/Top/LeftPanel/TimeProgress/AutoCollect"));
    EXPECT_EQ(TextOf("Root/Top/LeftPanel/TimeProgress/AutoCollect/Text"), "02:05");
    boost->SetRewardValue(0);
    EXPECT_FALSE(Shown("Root/Top/LeftPanel/TimeProgress/AutoCollect"));
    RewardMgr::Instance().GetRewardData(RewardType::DoubleExp)->SetRewardValue(61);
    EXPECT_EQ(TextOf("Root/Top/LeftPanel/TimeProgress/Boost/Text"), "01:01");
}

TEST_F(MainWindowTest, TheLevelButtonCyclesOneTenMax) {
    const char* path = "Root/Down/Upgrades/Chicken/btnLevelCount";
    // Sets a known starting point, since the expected texts only hold when the cycle begins at 1.
    ChickenMgr::Instance().ChangeLevelUpCount(1);
    EXPECT_EQ(TextOf("Root/Down/Upgrades/Chicken/btnLevelCount/txt"), "x1");
    const char* expected[] = {"x10", "Max", "x1"};
    for (const char* text : expected) {
        Click(path);
        EXPECT_EQ(TextOf("Root/Down/Upgrades/Chicken/btnLevelCount/txt"), text);
    }
    // 7 is not a step of the cycle. The press must then log an error and leave the count alone,
    // not jump to some other step.
    ChickenMgr::Instance().ChangeLevelUpCount(7);
    Click(path);
    EXPECT_EQ(ChickenMgr::Instance().LevelUpCount(), 7);
    EXPECT_GE(game.test().Count(engine::LogLevel::Error, "unknown level-up count 7"), 1);
}

TEST_F(MainWindowTest, ThePanelSlidesUpOnTheChickenPageEveryTime) {
    // The upgrade button only appears after a first purchase, so one is recorded before it is
    // pressed.
    ChickenMgr::Instance().GetHatchData(1)->TotalBuyCount().SetValue(1);
    Click("Root/BG/Buttons/BtnUpgrade");
    EXPECT_TRUE(Shown("Root/Down"));
    auto* panel = At("Root/Down")->GetComponent<engine::RectTransform>();
    EXPECT_LT(panel->anchoredPosition().y, -100);  // starts below the screen
    // The position was read before any frame ran, while the panel was still below the screen.
    // After 0.4 seconds the slide must have ended at 0.
    game.Seconds(0.4f);
    EXPECT_NEAR(panel->anchoredPosition().y, 0, 1e-3);
    EXPECT_TRUE(Shown("Root/Down/Upgrades/Chicken"));
    // The chicken model on the buy button is hidden while the panel is open and must come back
    // when it closes.
    EXPECT_FALSE(Shown("Root/BG/Buttons/BtnEgg/iconBg/model"));

    At("Root/Down/pagination/Button (2)")->GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(Shown("Root/Down/Upgrades/Worker"));
    EXPECT_FALSE(Shown("Root/Down/Upgrades/Chicken"));
    // Pressing the mask closes the panel while the worker page is selected. That makes the next
    // opening a real test that the panel returns to the chicken page.
    Click("Root/Down/Mask");
    game.Seconds(0.4f);
    EXPECT_FALSE(Shown("Root/Down"));
    EXPECT_TRUE(Shown("Root/BG/Buttons/BtnEgg/iconBg/model"));

    Click("Root/BG/Buttons/BtnUpgrade");
    EXPECT_TRUE(Shown("Root/Down/Upgrades/Chicken"));
    EXPECT_FALSE(Shown("Root/Down/Upgrades/Worker"));
}

// The three guide steps form a chain: finishing one starts the next. Opening the panel ends
// BtnUpgrade and starts BtnWorker, and choosing the worker tab ends that and starts
// BtnUnlockWorker. A marker disappears together with its step.
TEST_F(MainWindowTest, TheUpgradeGuideLeadsToTheWorkerTab) {
    ChickenMgr::Instance().GetHatchData(1)->TotalBuyCount().SetValue(1);
    GuideMgr::Instance().GetGuideData(GuideId::BtnUpgrade)->TryStartGuide();
    EXPECT_TRUE(Shown("Root/BG/Buttons/BtnUpgrade/Guide"));
    Click("Root/BG/Buttons/BtnUpgrade");
    EXPECT_EQ(Step(GuideId::BtnUpgrade), State::Completed);
    EXPECT_FALSE(Shown("Root/BG/Buttons/BtnUpgrade/Guide"));
    EXPECT_EQ(Step(GuideId::BtnWorker), State::Starting);
    EXPECT_TRUE(Shown("Root/Down/pagination/Button (2)/Guide"));
    At("Root/Down/pagination/Button (2)")->GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_EQ(Step(GuideId::BtnWorker), State::Completed);
    EXPECT_EQ(Step(GuideId::BtnUnlockWorker), State::Starting);
    EXPECT_FALSE(Shown("Root/Down/pagination/Button (2)/Guide"));
}

TEST_F(MainWindowTest, TheBonusFliesEveryFortyFiveSecondsOnlyWithAnAdvert) {
    game.ads.SetMode("unready");
    // 46 seconds is just past the 45 second mark. Without a ready advert the turn is skipped, and
    // the next 46 seconds pass the second mark at 90.
    game.Seconds(46);
    EXPECT_FALSE(Shown("Root/BtnFly"));
    game.ads.SetMode("ready");
    game.Seconds(46);
    ASSERT_TRUE(Shown("Root/BtnFly"));
    // The test does not assume which bonus comes, so each picture is compared with the chosen
    // kind, and only the matching one may be visible.
    RewardType kind = MainWindow::Instance()->flyRewardType();
    EXPECT_EQ(Shown("Root/BtnFly/fly/Bonus_1"), kind == RewardType::AutoCollect);
    EXPECT_EQ(Shown("Root/BtnFly/fly/Bonus_2"), kind == RewardType::DoubleExp);
    EXPECT_EQ(Shown("Root/BtnFly/fly/Bonus_3"), kind == RewardType::Coin);
    game.Seconds(21);  // the flight is over
    EXPECT_FALSE(Shown("Root/BtnFly"));
}

}  // namespace
}  // namespace game
