/*
 * Checks the research lines: cost, gain, the limits on levels, and the ways to raise a level. The
 * tests use the shipped table, so the expected numbers follow from its base cost, growth factor,
 * maximum and gain per level. Levels are seeded in the store before StartRun or changed on the
 * running line, and coins and earnings are set through GameMgr, which pays for the upgrades.
 * References to a line belong to the current run and must be fetched again after a restart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/Send.h"
#include "game/economy/EconomyTestWorld.h"
#include "game/economy/GameMgr.h"
#include "game/economy/ResearchMgr.h"

namespace game {
namespace {

using testing::GameRun;
using testing::GameRunTest;

// The shipped research table, by Index: 1 EggValue (max 60, 2000 x 1.55, +5 %),
// 2 LayingRate (max 50, 3000 x 1.6, +3 %), 3 CollectRange (max 20, 1500 x 2, +5 %),
// 4 Truck (max 20, 2500 x 2, +5 %), 5 EggValue (max 50, 1e7 x 1.7, +10 %).
class ResearchTest : public GameRunTest {
  protected:
    // Searches by the table's Index, not by position. An unknown index fails the test but still
    // returns the first line, so that the reference is valid; the list must not be empty.
    ResearchData& Line(int index) {
        for (const auto& data : ResearchMgr::Instance().UpgradeList())
            if (data->RefData().Index == index) return *data;
        ADD_FAILURE() << "no research line " << index;
        return *ResearchMgr::Instance().UpgradeList().front();
    }
    void SetCoins(double coins) { GameMgr::Instance().Coin().SetValue(coins); }
    void SetEarnings(double perSecond) {
        // The value is copied into the source, so it stays usable after this method returns.
        GameMgr::Instance().SetEarnPerSecSource([perSecond] { return perSecond; });
    }
};

TEST_F(ResearchTest, AFreshInstallHasEveryLineAtLevelOneAndNoGain) {
    StartRun();
    std::vector<int> indexes;
    for (const auto& data : ResearchMgr::Instance().UpgradeList()) {
        indexes.push_back(data->RefData().Index);
        EXPECT_EQ(data->Level(), 1);
    }
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3, 4, 5}));
    for (EnumResearchItem item : {EnumResearchItem::EggValue, EnumResearchItem::LayingRate,
                                  EnumResearchItem::CollectRange, EnumResearchItem::Truck})
        EXPECT_EQ(ResearchMgr::Instance().GetGainAdd(item), 0.0f) << ToString(item);
}

TEST_F(ResearchTest, CostsGrowByTheFactorWidenedFromSinglePrecision) {
    StartRun();
    struct Case {
        int index;
        int level;
        double cost;
    };
    const Case cases[] = {
        {3, 1, 1500},
        {3, 2, 3000},
        {3, 5, 24000},
        {3, 0, 1500},  // no power below the first level
        // 1.55f is 1.5499999523162842; in double precision this would be 4805.
        {1, 3, 4804.9997043609665},
        {2, 3, 7680.000228881838},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(c.index).GetCost(c.level), c.cost) << c.index << " at " << c.level;
}

TEST_F(ResearchTest, StoredLevelsAboveTheMaximumAreCutAndStoredSo) {
    store.SetInt("ResearchData_Item1", 99);
    store.SetInt("ResearchData_Item3", 0);
    StartRun();
    EXPECT_EQ(Line(1).Level(), 60);
    EXPECT_EQ(Line(3).Level(), 0);  // below 1 is kept as it is
    // Level 0 is one step below the first, so the gain is (0 - 1) x 0.05 = -0.05.
    EXPECT_FLOAT_EQ(Line(3).GetGainAdd(), -0.05f);
    // Ending the run flushes the buffered values, so the store can be read directly. It holds the
    // cut level 60 instead of 99.
    EndRun();
    EXPECT_EQ(store.GetInt("ResearchData_Item1", -1), 60);
}

TEST_F(ResearchTest, ACoinUpgradeTakesExactlyItsCost) {
    StartRun();
    ResearchData& line = Line(3);
    std::vector<int> levels;
    int messages = 0;
    line.OnLevelUp.Add(engine::CallbackId::Token(this), [&](int l) { levels.push_back(l); });
    Send::RegisterMsg(SendType::Research,
                      {engine::CallbackId::Token(this), [&](const MsgPayload& p) {
                           EXPECT_EQ(p.GetObject<ResearchData>(0), &line);
                           ++messages;
                       }});

    SetCoins(1499.99);
    EXPECT_FALSE(line.CanLevelUpByCoin());
    // The ad upgrade is offered just when the coins fall short; at 1500 coins, below, the two
    // answers swap.
    EXPECT_TRUE(line.CanLevelUpByAd());
    EXPECT_FALSE(line.TryLevelUp());
    EXPECT_EQ(line.Level(), 1);
    EXPECT_EQ(GameMgr::Instance().Coin().Value(), 1499.99);

    SetCoins(1500);
    EXPECT_TRUE(line.CanLevelUpByCoin());
    EXPECT_FALSE(line.CanLevelUpByAd());
    EXPECT_TRUE(line.TryLevelUp());
    EXPECT_EQ(line.Level(), 2);
    EXPECT_EQ(GameMgr::Instance().Coin().Value(), 0);
    // Level 2 is one step above the first, which gives 1 x 0.05.
    EXPECT_FLOAT_EQ(ResearchMgr::Instance().GetGainAdd(EnumResearchItem::CollectRange), 0.05f);
    EXPECT_EQ(levels, std::vector<int>{2});
    EXPECT_EQ(messages, 1);

    StartRun();  // the level is stored
    EXPECT_EQ(Line(3).Level(), 2);
}

TEST_F(ResearchTest, LevelsStopAtTheMaximum) {
    store.SetInt("ResearchData_Item4", 18);
    StartRun();
    ResearchData& line = Line(4);
    int calls = 0;
    line.OnLevelUp.Add(engine::CallbackId::Token(this), [&](int) { ++calls; });
    // 18 + 5 would be 23, so the level is cut to 20. The callback runs once per call and not once
    // per level; a call at the maximum does not run it at all.
    line.LevelUp(5);
    EXPECT_EQ(line.Level(), 20);
    EXPECT_EQ(calls, 1);
    line.LevelUp(1);
    // With this many coins, only the maximum level can be the reason for the refusals below.
    SetCoins(1e30);
    EXPECT_FALSE(line.CanLevelUpByCoin());
    EXPECT_FALSE(line.CanLevelUpByAd());
    EXPECT_FALSE(line.TryLevelUp());
    EXPECT_EQ(line.Level(), 20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GameMgr::Instance().Coin().Value(), 1e30);
}

TEST_F(ResearchTest, TheFreeUpgradeCountsLevelsFiveMinutesOfEarningsPayFor) {
    StartRun();
    // Line 3 from level 1 costs 1500, 3000, 6000, ...: 1500, 4500, 10500 in total.
    struct Case {
        double perSecond;
        int levels;
    };
    // Five minutes are 300 s. 5 x 300 pays exactly 1500; 14.99 x 300 = 4497 misses the 4500 for
    // two levels, which 15 x 300 meets. The last case far exceeds the roughly 7.9e8 that all 19
    // remaining levels cost together.
    const Case cases[] = {
        {0, 1},      // nothing to pay with still grants one
        {5, 1},      // exactly the first level
        {14.99, 1},  // just short of the second
        {15, 2},     // exactly two levels
        {1e12, 19},  // all the way to the maximum of 20
    };
    for (const Case& c : cases) {
        SetEarnings(c.perSecond);
        EXPECT_EQ(Line(3).GetFreeUpgradeLevel(), c.levels) << c.perSecond;
    }
    // One below the maximum it is one level, and the level-up stops at the maximum anyway.
    Line(3).SetLevel(19);
    EXPECT_EQ(Line(3).GetFreeUpgradeLevel(), 1);
    Line(3).LevelUp(Line(3).GetFreeUpgradeLevel());
    EXPECT_EQ(Line(3).Level(), 20);
}

TEST_F(ResearchTest, LinesOfOneItemAddUpAndTheFirstIsTheOneLookedUp) {
    store.SetInt("ResearchData_Item1", 3);
    store.SetInt("ResearchData_Item5", 2);
    StartRun();
    EXPECT_EQ(ResearchMgr::Instance().GetUpgradeData(EnumResearchItem::EggValue), &Line(1));
    EXPECT_EQ(ResearchMgr::Instance().GetGainAdd(EnumResearchItem::EggValue), 0.05f * 2 + 0.1f * 1);
    EXPECT_EQ(ResearchMgr::Instance().GetGainAdd(EnumResearchItem::Truck), 0.0f);
}

}  // namespace
}  // namespace game
