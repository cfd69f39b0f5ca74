/*
 * Holds the shipped balance tables to rules that a parser cannot check, such as rising costs,
 * unique suffixes and tasks that can be finished. The fixture loads the real asset folder afresh
 * for each test, and the tests then only read rows through the manager. A failure here usually
 * means that a table was edited in a way that breaks one of these rules, so the messages name the
 * type, row or title concerned.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/World.h"
#include "game/refdata/RefDataMgr.h"

namespace game {
namespace {

// Promises the shipped tables make to the rest of the game and to the player.
class ShippedBalance : public ::testing::Test {
  protected:
    ShippedBalance() : world_(engine::WorldOptions::Quiet()), assets_(HATCHERY_TEST_ASSET_DIR) {
        refs_.InitBasic(assets_);
    }
    // Members are built in this order and destroyed in reverse, so the world is there before the
    // assets and the manager and outlives both. The constructor body relies on all three being
    // ready.
    engine::World world_;
    engine::Assets assets_;
    RefDataMgr refs_;
};

// Each type is compared with the one before it, and the comparisons are strict, so two types with
// equal costs or values fail as well.
TEST_F(ShippedBalance, ChickenTypesOneToTwentyGrowInEveryCurve) {
    const RefChicken* previous = nullptr;
    for (int type = 1; type <= 20; ++type) {
        const RefChicken* row = refs_.GetChicken(type);
        ASSERT_NE(row, nullptr) << "type " << type;
        EXPECT_GE(row->MaxLevel, 1);
        EXPECT_GT(row->LayEggTime, 0.0f);
        EXPECT_GT(row->UpgradeCostAdd, 1.0f) << "type " << type;
        // Type 1 has no predecessor, so only its own limits are checked.
        if (previous != nullptr) {
            EXPECT_GT(row->HatchCost, previous->HatchCost) << "type " << type;
            EXPECT_GT(row->BaseEggValue, previous->BaseEggValue) << "type " << type;
            EXPECT_GT(row->EggValueAdd, previous->EggValueAdd) << "type " << type;
            EXPECT_GT(row->BaseUpgradeCost, previous->BaseUpgradeCost) << "type " << type;
            // Two chickens merge into one: the result must earn more than the pair did.
            double pair = 2.0 * previous->BaseEggValue / previous->LayEggTime;
            // Income is egg value divided by laying time. If a type earns 10 every 5 seconds, a
            // pair earns 4 per second, so the next type at the same laying time needs a value
            // above 20; exactly 20 would make merging pointless.
            double merged = row->BaseEggValue / row->LayEggTime;
            EXPECT_GT(merged, pair) << "merging into type " << type << " loses income";
        }
        previous = row;
    }
}

TEST_F(ShippedBalance, UnitSuffixesAreUniqueAndCoverEveryDouble) {
    std::set<std::string> seen;
    // The keys must run 0, 1, 2 and so on in file order. A gap or a swapped row shifts the
    // expected value and shows up at once.
    int expectedKey = 0;
    for (int key : refs_.Units().Keys()) EXPECT_EQ(key, expectedKey++);
    for (const RefUnits& unit : refs_.Units().Rows()) {
        EXPECT_FALSE(unit.Part.empty()) << "unit " << unit.UnitsID;
        // insert reports false in second when the suffix is already in the set, which is how a
        // repeat is found.
        EXPECT_TRUE(seen.insert(unit.Part).second) << "repeated suffix " << unit.Part;
    }
    // This has to stop the test on failure, since the next lines follow the pointers for keys 0 to
    // 3.
    ASSERT_GE(refs_.Units().Size(), 4u);
    EXPECT_EQ(refs_.GetUnits(0)->Part, "K");
    EXPECT_EQ(refs_.GetUnits(1)->Part, "M");
    EXPECT_EQ(refs_.GetUnits(2)->Part, "B");
    EXPECT_EQ(refs_.GetUnits(3)->Part, "T");
    // The largest double, about 1.8e308, is divided by 1000 102 times.
    EXPECT_GE(refs_.Units().Size(), 103u);
}

TEST_F(ShippedBalance, WorkersUnlockInOrderAtRisingLevelsAndTheFirstIsFree) {
    ASSERT_GE(refs_.Workers().Size(), 5u);
    // Ids must count up from 0 without a gap. The level starts at 0 and each worker must lie
    // strictly above the last one, so a first worker at level 1 passes and two workers at the same
    // level do not.
    int id = 0;
    int level = 0;
    for (const RefWorker& worker : refs_.Workers().Rows()) {
        EXPECT_EQ(worker.Id, id++);
        EXPECT_GT(worker.UnlockLevel, level) << worker.Name;
        level = worker.UnlockLevel;
        EXPECT_GE(worker.BaseCapacity, 1) << worker.Name;
        EXPECT_FALSE(worker.Name.empty());
    }
    // The tutorial hires the first worker at player level 1.
    EXPECT_EQ(refs_.Workers().At(0).UnlockLevel, 1);
    EXPECT_EQ(refs_.Workers().At(0).UnlockCost, 0.0f);
}

TEST_F(ShippedBalance, ResearchCoversEveryItemWithOneLayingRateLine) {
    // The set counts distinct items, so several lines may improve the same item as long as all
    // four occur. LayingRate is the exception and is counted separately.
    std::set<EnumResearchItem> items;
    int layingLines = 0;
    for (const RefResearch& line : refs_.Research().Rows()) {
        items.insert(line.ResearchItem);
        if (line.ResearchItem == EnumResearchItem::LayingRate) ++layingLines;
        EXPECT_GT(line.CostAdd, 1.0f) << line.Tittle;
        EXPECT_GT(line.GainPerLevel, 0.0f) << line.Tittle;
    }
    EXPECT_EQ(items.size(), 4u);
    // Chickens read only the first laying-rate line; a second one would do nothing.
    EXPECT_EQ(layingLines, 1);
}

// Comparing whole sets works in both directions: a target or reward that no task uses fails, and
// so does an unexpected one such as a Null target left by a misspelt name.
TEST_F(ShippedBalance, TasksCountEveryEventAndPayEveryRewardButItem) {
    EXPECT_GE(refs_.Tasks().Size(), 30u);
    std::set<TaskTarget> targets;
    std::set<RewardType> rewards;
    std::set<int> ids;
    for (const RefTask& task : refs_.Tasks().Rows()) {
        targets.insert(task.TaskTarget);
        rewards.insert(task.RewardType);
        EXPECT_TRUE(ids.insert(task.TaskID).second) << "repeated TaskID " << task.TaskID;
        EXPECT_GT(task.TargetCount, 0.0) << task.Tittle;
    }
    EXPECT_EQ(targets,
              (std::set<TaskTarget>{TaskTarget::HatchChicken, TaskTarget::CollectEgg,
                                    TaskTarget::PlayTime, TaskTarget::Merge, TaskTarget::Worker}));
    EXPECT_EQ(rewards,
              (std::set<RewardType>{RewardType::Diamond, RewardType::AutoCollect,
                                    RewardType::DoubleExp, RewardType::Coin, RewardType::None}));
}

// A target above the number of workers could never be reached: with five workers, a task that asks
// for six would stay open for good.
TEST_F(ShippedBalance, WorkerTasksAskForNoMoreWorkersThanExist) {
    for (const RefTask& task : refs_.Tasks().Rows()) {
        if (task.TaskTarget == TaskTarget::Worker) {
            EXPECT_LE(task.TargetCount, static_cast<double>(refs_.Workers().Size())) << task.Tittle;
        }
    }
}

// Each segment must pay coins or diamonds, with a weight and an amount above 0. A zero in either
// column fails.
TEST_F(ShippedBalance, TheWheelHasEightPayableWeightedSegments) {
    ASSERT_EQ(refs_.Spins().Size(), 8u);
    for (const RefSpin& segment : refs_.Spins().Rows()) {
        EXPECT_TRUE(segment.RewardType == RewardType::Coin ||
                    segment.RewardType == RewardType::Diamond)
            << "segment " << segment.Index;
        EXPECT_GT(segment.Probability, 0);
        EXPECT_GT(segment.Value, 0);
    }
}

// The limits belong together: a MaxLevel of at least 2 leaves something to upgrade, and a positive
// ChickenCapacityAdd makes that upgrade worth having.
TEST_F(ShippedBalance, TheCoopStartsWithRoomToGrowTheFirstFlock) {
    ASSERT_FALSE(refs_.Coops().Empty());
    const RefCoop& coop = refs_.Coops().At(0);
    // Three chickens at the first start, then room to buy and merge.
    EXPECT_GE(coop.DefChickenCapacity, 6);
    EXPECT_GE(coop.MaxLevel, 2);
    EXPECT_GT(coop.ChickenCapacityAdd, 0);
}

}  // namespace
}  // namespace game
