/*
 * Starts a whole game for each test and checks that the chicken, worker, coop and research items
 * show what the economy holds and buy what they show. A test finds an item through MainWindow,
 * changes a balance, a level or a guide step on the shared managers, then reads texts, colours and
 * active flags by child path. Most reads follow the change with no frame in between, so the items
 * have to refresh within the change itself; a withdrawn advert is the case that needs frames.
 * Presses are made by calling the item's handler directly, so the handler itself has to refuse a
 * purchase that is not possible.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/TextFormat.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/ResearchData.h"
#include "game/economy/ResearchMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/WorkerData.h"
#include "game/refdata/RefChicken.h"
#include "game/refdata/RefCoop.h"
#include "game/refdata/RefResearch.h"
#include "game/refdata/RefWorker.h"
#include "game/ui/ChickenItem.h"
#include "game/ui/CoopItem.h"
#include "game/ui/MainWindow.h"
#include "game/ui/ResearchItem.h"
#include "game/ui/UiFormat.h"
#include "game/ui/UiGame.h"
#include "game/ui/WorkerItem.h"

namespace game {
namespace {

// The items as the main window made them, in a started game.
class UpgradeItemsTest : public ::testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the managers and
    // MainWindow without checking that the game started.
    void SetUp() override { ASSERT_TRUE(game.Start()); }

    // A missing object or Text component comes back as "<missing path>", so a comparison fails
    // with the path in its message instead of crashing.
    static std::string TextAt(engine::Component* item, const char* path) {
        engine::GameObject* o = item->gameObject()->Find(path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing " + std::string(path) + ">";
    }
    // Reads the object's own active flag and does not look at its parents. A path that is not
    // found also gives false, so a false result alone does not prove that the object exists.
    static bool Shown(engine::Component* item, const char* path) {
        engine::GameObject* o = item->gameObject()->Find(path);
        return o && o->activeSelf();
    }
    // Tells the warning colour from the normal one by its green part: below 0.5 counts as red. The
    // path must lead to an object with a Text, because nothing here handles a missing one.
    static bool Red(engine::Component* item, const char* path) {
        auto* t = item->gameObject()->Find(path)->GetComponent<engine::Text>();
        return t->color().g < 0.5f;
    }
    // Searches by chicken type, not by position in the list; the result is null when no item has
    // that type.
    ChickenItem* Chicken(int type) {
        for (ChickenItem* item : MainWindow::Instance()->chickenItemList())
            if (item->Type() == type) return item;
        return nullptr;
    }
    // Matches the Id of the worker's reference row, so it does not depend on the order of the
    // list. Null when no row has that Id.
    WorkerItem* Worker(int id) {
        for (WorkerItem* item : MainWindow::Instance()->workerItemList())
            if (item->workerData()->RefData().Id == id) return item;
        return nullptr;
    }
    // Takes a position in the list, unlike the two lookups above; at() throws when the index is
    // out of range.
    ResearchItem* Research(size_t index) {
        return MainWindow::Instance()->researchItemList().at(index);
    }
    // Sets the balance outright rather than adding to it, so each call starts from a known amount
    // whatever was spent before.
    void Coins(double value) { GameMgr::Instance().Coin().SetValue(value); }
    // Lets the simulated network load a rewarded advert.
    void AdvertReady() {
        game.ads.SetMode("ready");
        // Loading takes some frames, so this polls for up to 200 of them and stops at the first
        // ready one. The assertion after it leaves only this helper when it fails; the calling
        // test goes on.
        for (int i = 0; i < 200 && !ui::RewardAdReady(); ++i) game.Frames(1);
        ASSERT_TRUE(ui::RewardAdReady());
    }

    // Declared before the game, which is built on it: members are destroyed in reverse order, so
    // the store outlives the game.
    platform::MemoryPreferenceStore store;
    testing::UiGame game{store};
};

TEST_F(UpgradeItemsTest, ChickenLevelShowsAsFillAndStars) {
    ChickenItem* item = Chicken(1);
    ASSERT_NE(item, nullptr);
    ChickenData& data = *item->chickenData();
    int max = data.RefData().MaxLevel;  // 100 for type 1
    // Half of a maximum of 100 is level 50. The fill shows the level modulo 100 as a fraction,
    // here 50 / 100 = 0.5, and half the maximum lights two of the four stars.
    data.Level().SetValue(max / 2);
    auto* fill = item->gameObject()->Find("fillBg/fill")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount(), static_cast<float>((max / 2) % 100) / 100.0f);
    const char* stars[] = {"fillBg/stars/s0/on", "fillBg/stars/s1/on", "fillBg/stars/s2/on",
                           "fillBg/stars/s3/on"};
    EXPECT_TRUE(Shown(item, stars[0]));
    EXPECT_TRUE(Shown(item, stars[1]));
    EXPECT_FALSE(Shown(item, stars[2]));
    EXPECT_FALSE(Shown(item, stars[3]));
    EXPECT_EQ(TextAt(item, "txtLevel"), "LV " + std::to_string(max / 2));
    EXPECT_EQ(TextAt(item, "txt"), ui::CoinString(data.GetEggValue()) + "/egg");
}

// The label shows the total for the levels that one press would buy, which depends on the chosen
// count and, for the maximum count, on the coins as well.
TEST_F(UpgradeItemsTest, ChickenPriceFollowsTheLevelsOnePressBuys) {
    ChickenItem* item = Chicken(1);
    ChickenData& data = *item->chickenData();
    ChickenMgr& chickens = ChickenMgr::Instance();
    int level = data.Level().Value();
    // GetCost(n) is the price of going from level n to n + 1, so three levels cost the sum of
    // three successive prices.
    double three = data.GetCost(level) + data.GetCost(level + 1) + data.GetCost(level + 2);

    chickens.ChangeLevelUpCount(ChickenItem::kMaxLevelUp);
    // The spare half price must not count: the label stays at the sum of three, with neither the
    // blocked overlay nor the red text.
    Coins(three + data.GetCost(level + 3) * 0.5);  // three levels and half of a fourth
    EXPECT_EQ(TextAt(item, "btnUpgrade/txtCount"), ui::CoinString(three));
    EXPECT_FALSE(Shown(item, "btnUpgrade/None"));
    EXPECT_FALSE(Red(item, "btnUpgrade/txtCount"));

    // With nothing affordable the maximum count falls back to the price of a single level, shown
    // in red, rather than a total of 0.
    Coins(data.GetCost(level) * 0.5);  // not even one
    EXPECT_EQ(TextAt(item, "btnUpgrade/txtCount"), ui::CoinString(data.GetCost(level)));
    EXPECT_TRUE(Shown(item, "btnUpgrade/None"));
    EXPECT_TRUE(Red(item, "btnUpgrade/txtCount"));

    // A fixed count does not shrink to what the coins allow. The balance is still half of one
    // price here, yet the label gives the full total for ten.
    chickens.ChangeLevelUpCount(10);
    double ten = 0;
    for (int i = 0; i < 10; ++i) ten += data.GetCost(level + i);
    EXPECT_EQ(TextAt(item, "btnUpgrade/txtCount"), ui::CoinString(ten));
    // The press buys ten levels when the coins suffice.
    Coins(ten);
    item->OnBtnUpgrade();
    EXPECT_EQ(data.Level().Value(), level + 10);
    // A tolerance is used because the total is a sum of ten doubles, which may differ by rounding
    // from the amount the press takes.
    EXPECT_NEAR(GameMgr::Instance().Coin().Value(), 0, 1e-6);
}

TEST_F(UpgradeItemsTest, AChickenAtItsMaximumShowsMaxAndCannotBeBought) {
    ChickenItem* item = Chicken(1);
    ChickenData& data = *item->chickenData();
    data.Level().SetValue(data.RefData().MaxLevel);
    // More than enough coins, so that the maximum level is what blocks the purchase and not the
    // balance.
    Coins(1e12);
    EXPECT_EQ(TextAt(item, "btnUpgrade/txtCount"), "Max");
    EXPECT_FALSE(Shown(item, "btnUpgrade/icon"));  // "Max" is no amount of coins
    // Calling the handler skips whatever state the button is in, so the level check has to hold
    // inside it. Neither the level nor the balance may move.
    item->OnBtnUpgrade();
    EXPECT_EQ(data.Level().Value(), data.RefData().MaxLevel);
    EXPECT_DOUBLE_EQ(GameMgr::Instance().Coin().Value(), 1e12);
}

// The button needs both conditions at once: an advert that is ready and a balance too small for
// the upgrade. The test switches each one on and off in turn.
TEST_F(UpgradeItemsTest, TheAdvertButtonShowsOnlyWithAnAdvertAndTooFewCoins) {
    ChickenItem* item = Chicken(1);
    ChickenData& data = *item->chickenData();
    game.ads.SetMode("unready");
    Coins(0);
    EXPECT_FALSE(Shown(item, "btnAds"));
    AdvertReady();
    // The advert's arrival refreshes the items.
    EXPECT_TRUE(Shown(item, "btnAds"));
    EXPECT_EQ(TextAt(item, "btnAds/txtCount"), "LV+" + std::to_string(data.GetFreeUpgradeLevel()));
    // The advert is still ready here; the coins alone hide the button.
    Coins(1e12);
    EXPECT_FALSE(Shown(item, "btnAds"));
    // An advert withdrawn without an event of its own still takes the button away.
    Coins(0);
    ASSERT_TRUE(Shown(item, "btnAds"));
    game.ads.SetMode("unready");
    // Changing the mode sends no event, so the item can notice it only while frames run. The
    // checks above needed none after a balance change.
    game.Frames(2);
    EXPECT_FALSE(Shown(item, "btnAds"));
    AdvertReady();
    EXPECT_TRUE(Shown(item, "btnAds"));

    // Watching it raises the level for free.
    Coins(0);
    // Both values are read before the advert plays, so the expected level does not depend on
    // anything the reward changes.
    int level = data.Level().Value();
    int free = data.GetFreeUpgradeLevel();
    game.ads.SetMode("auto");
    item->OnFreeLevelUpBtn();
    // The reward is not expected within the call: the advert has to play out, and the test gives
    // it a second of game time.
    game.Seconds(1);
    EXPECT_EQ(data.Level().Value(), level + free);
    EXPECT_DOUBLE_EQ(GameMgr::Instance().Coin().Value(), 0);
}

TEST_F(UpgradeItemsTest, TheUpgradeGuideMakesTheFirstLevelAffordable) {
    ChickenMgr& chickens = ChickenMgr::Instance();
    int highest = chickens.HighestType().Value();
    ChickenItem* item = Chicken(highest);
    // A count of ten and a single coin are set on purpose, so that the step has to change both
    // before one press can work.
    chickens.ChangeLevelUpCount(10);
    Coins(1);
    GuideData* step = GuideMgr::Instance().GetGuideData(GuideId::BtnUpgradeChicken);
    ASSERT_TRUE(step->TryStartGuide());
    EXPECT_TRUE(Shown(item, "btnUpgrade/Guide"));
    EXPECT_EQ(chickens.LevelUpCount(), 1);
    double price = item->chickenData()->GetCost();
    // The balance equals the price of one level exactly, so the guided press succeeds and leaves
    // nothing over.
    EXPECT_DOUBLE_EQ(GameMgr::Instance().Coin().Value(), price);
    item->OnBtnUpgrade();
    EXPECT_TRUE(step->IsComplete());
    EXPECT_FALSE(Shown(item, "btnUpgrade/Guide"));
}

// Steps can run side by side; only the latest of them in the tutorial shows its pointer.
TEST_F(UpgradeItemsTest, OneTutorialPointerAtATime) {
    MainWindow* main = MainWindow::Instance();
    const char* workerTab = "Root/Down/pagination/Button (2)/Guide";
    ChickenItem* item = Chicken(ChickenMgr::Instance().HighestType().Value());
    GuideMgr& guides = GuideMgr::Instance();
    ASSERT_TRUE(guides.GetGuideData(GuideId::BtnWorker)->TryStartGuide());
    EXPECT_TRUE(Shown(main, workerTab));
    ASSERT_TRUE(guides.GetGuideData(GuideId::BtnUpgradeChicken)->TryStartGuide());
    EXPECT_TRUE(Shown(item, "btnUpgrade/Guide"));
    EXPECT_FALSE(Shown(main, workerTab));
    // An earlier step starting later does not take the pointer back.
    ASSERT_TRUE(guides.GetGuideData(GuideId::HatchBtn)->TryStartGuide());
    EXPECT_FALSE(Shown(main, "Root/BG/Buttons/BtnEgg/Guide"));
    // The press can succeed because starting the upgrade step made one level affordable; buying it
    // completes that step.
    item->OnBtnUpgrade();
    EXPECT_FALSE(Shown(item, "btnUpgrade/Guide"));
    EXPECT_TRUE(Shown(main, workerTab));
    EXPECT_FALSE(Shown(main, "Root/BG/Buttons/BtnEgg/Guide"));
}

// Coops are paid for in diamonds, so this test sets the diamond balance and leaves the coins
// alone. The price grows by a fixed step: BaseCost at level 1 and BaseCost + CostAdd at level 2.
TEST_F(UpgradeItemsTest, TheCoopItemShowsItsCapacitiesAndDiamondPrice) {
    CoopItem* item = MainWindow::Instance()->coopItem();
    ASSERT_NE(item, nullptr);
    const RefCoop& row = item->data()->RefData();
    ASSERT_EQ(item->data()->Level(), 1);
    EXPECT_EQ(TextAt(item, "BG/txtLevel"), "Level 1");
    EXPECT_EQ(TextAt(item, "BG/txtChickenCapacity"),
              "+" + std::to_string(row.DefChickenCapacity) + " Chicken Capacity");
    EXPECT_EQ(TextAt(item, "BG/txtEggCapacity"),
              "+" + std::to_string(row.DefEggCapacity) + " Egg Capacity");
    EXPECT_EQ(TextAt(item, "btnUpgrade/txtCount"), std::to_string(row.BaseCost));
    EXPECT_TRUE(Shown(item, "btnUpgrade/None"));  // no diamonds yet
    GameMgr::Instance().Diamond().SetValue(row.BaseCost);
    EXPECT_FALSE(Shown(item, "btnUpgrade/None"));
    item->OnBtnUpgrade();
    EXPECT_EQ(TextAt(item, "BG/txtLevel"), "Level 2");
    EXPECT_EQ(TextAt(item, "btnUpgrade/txtCount"), std::to_string(row.BaseCost + row.CostAdd));
}

TEST_F(UpgradeItemsTest, WorkersShowTheirLockUntilHiredAndTheirPriceAfter) {
    // The second worker needs a higher level than a new player has.
    WorkerItem* later = Worker(1);
    ASSERT_NE(later, nullptr);
    // Guards the setup: if the reference data let a new player hire this worker, the lock checks
    // below would be testing the wrong state.
    ASSERT_GT(later->workerData()->RefData().UnlockLevel, GameMgr::Instance().Level().Value());
    EXPECT_TRUE(Shown(later, "unactive"));
    EXPECT_FALSE(Shown(later, "unactive/btnUnlock"));
    EXPECT_FALSE(Shown(later, "btnUpgrade"));
    EXPECT_EQ(TextAt(later, "unactive/Image/txt"),
              "Level " + std::to_string(later->workerData()->RefData().UnlockLevel) + " Unlock");

    WorkerItem* first = Worker(0);
    WorkerData& data = *first->workerData();
    ASSERT_FALSE(data.IsUnlock().Value());
    EXPECT_TRUE(Shown(first, "unactive/btnUnlock"));
    Coins(data.UnlockCost().Value());
    first->OnBtnUnlock();
    ASSERT_TRUE(data.IsUnlock().Value());
    EXPECT_FALSE(Shown(first, "unactive"));
    EXPECT_TRUE(Shown(first, "btnUpgrade"));
    EXPECT_EQ(TextAt(first, "txtLevel"), "LV 1");
    EXPECT_EQ(TextAt(first, "txt"),
              "1x speed +" + std::to_string(data.RefData().BaseCapacity) + " capacity");
    EXPECT_EQ(TextAt(first, "btnUpgrade/txtCount"), ui::CoinString(data.GetCost()));
    // One coin short is enough to block the upgrade and turn the price red; the exact price clears
    // it again.
    Coins(data.GetCost() - 1);
    EXPECT_TRUE(Shown(first, "btnUpgrade/None"));
    EXPECT_TRUE(Red(first, "btnUpgrade/txtCount"));
    Coins(data.GetCost());
    EXPECT_FALSE(Shown(first, "btnUpgrade/None"));
    first->OnBtnUpgrade();
    EXPECT_EQ(TextAt(first, "txtLevel"), "LV 2");
}

// Hires go in order: a worker whose level is reached names the hire still in its way, and the
// first hand, who costs nothing, says so instead of showing a price of 0.
TEST_F(UpgradeItemsTest, ALockedWorkerNamesTheHireBeforeItAndAFreeHireSaysFree) {
    WorkerItem* first = Worker(0);
    WorkerItem* second = Worker(1);
    ASSERT_DOUBLE_EQ(first->workerData()->UnlockCost().Value(), 0);
    EXPECT_EQ(TextAt(first, "unactive/btnUnlock/txtCount"), "FREE");
    EXPECT_FALSE(Shown(first, "unactive/btnUnlock/icon"));

    // With the level reached, the earlier hire is the one remaining obstacle, so the text has to
    // change from the level to that worker's name.
    GameMgr::Instance().Level().SetValue(second->workerData()->RefData().UnlockLevel);
    second->Open();
    second->RefreshData();
    const std::string before = first->workerData()->RefData().Name;
    EXPECT_EQ(TextAt(second, "unactive/Image/txt"), "Hire " + before + " first");
    EXPECT_TRUE(Shown(second, "unactive/btnUnlock/None"));
    EXPECT_TRUE(Shown(second, "unactive/btnUnlock/icon"));

    first->OnBtnUnlock();
    ASSERT_TRUE(first->workerData()->IsUnlock().Value());
    // Hiring the first worker clears the way, and the refreshed item goes back to its level text
    // although that level is already reached.
    second->RefreshData();
    EXPECT_EQ(TextAt(second, "unactive/Image/txt"),
              "Level " + std::to_string(second->workerData()->RefData().UnlockLevel) + " Unlock");
}

TEST_F(UpgradeItemsTest, ResearchPassesItsGainInWholePercentToItsText) {
    // Level 1 is the starting point and gives no gain, so level 4 counts three steps: 3 x 5% = 15.
    EXPECT_EQ(ResearchItem::GainPercent(0.05f, 4), 15);
    EXPECT_EQ(ResearchItem::GainPercent(0.05f, 1), 0);
    ResearchItem* item = Research(0);
    ResearchData& data = *item->data();
    data.SetLevel(4);
    // Called explicitly after SetLevel, so that the text read next belongs to level 4.
    item->RefreshData();
    EXPECT_EQ(TextAt(item, "txt"),
              Utility::Text::Format(data.RefData().Content.c_str(),
                                    ResearchItem::GainPercent(data.RefData().GainPerLevel, 4)));
    EXPECT_EQ(TextAt(item, "name"), data.RefData().Tittle);
    Coins(data.GetCost(4));
    EXPECT_EQ(TextAt(item, "btnUpgrade/txtCount"), ui::CoinString(data.GetCost(4)));
    EXPECT_FALSE(Shown(item, "btnUpgrade/None"));
    item->OnBtnUpgrade();
    EXPECT_EQ(TextAt(item, "txtLevel"), "LV 5");
    // The balance covered just the step from level 4, so after the purchase the next one is
    // blocked again.
    EXPECT_TRUE(Shown(item, "btnUpgrade/None"));
}

}  // namespace
}  // namespace game
