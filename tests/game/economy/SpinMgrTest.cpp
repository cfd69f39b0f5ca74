/*
 * Checks the prize wheel against small tables written for each case: how often a row is drawn for
 * its weight, what a wheel without weight does, and how a row's value becomes a payout. The
 * fixture writes the table to scratch assets, builds a fresh run that reads it and initialises the
 * wheel, so the table must be on disk before the run starts. Draws yield a row index, which is
 * then looked up for its prize.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/GameMgr.h"
#include "game/economy/ProgressTestSupport.h"
#include "game/economy/SpinMgr.h"
#include "platform/MemoryPreferenceStore.h"

namespace game {
namespace {

using testing::ScratchAssets;
using testing::TableRun;

// Builds the tab-separated text of a table from (kind, weight) pairs. Indices count up from 1,
// which leaves 0 free to mean that nothing was drawn; the value is fixed at 10 because these tests
// look at weights alone.
std::string SpinTable(const std::vector<std::pair<std::string, int>>& rows) {
    std::string text = "Spin.\nIndex\tRewardType\tValue\tProbability\n";
    int index = 1;
    for (const auto& [kind, weight] : rows)
        text += std::to_string(index++) + "\t" + kind + "\t10\t" + std::to_string(weight) + "\n";
    return text;
}

class SpinMgrTest : public ::testing::Test {
  protected:
    SpinMgr& Start(const std::string& table) {
        assets.Write("spin", table);
        run.reset();  // one World at a time: the old one goes first
        run = std::make_unique<TableRun>(store, assets);
        SpinMgr::Instance().Init();
        return SpinMgr::Instance();
    }

    platform::MemoryPreferenceStore store;
    ScratchAssets assets;
    std::unique_ptr<TableRun> run;
};

TEST_F(SpinMgrTest, DrawsFollowTheWeights) {
    struct Case {
        std::vector<int> weights;
    };
    // 1, 1, 2: the third row is drawn for r = 3 and r = 4, half of all draws. Rows of weight 0
    // are never drawn.
    const Case cases[] = {{{1, 1, 2}}, {{0, 3, 0, 1}}, {{24, 20, 16, 12, 12, 8, 6, 2}}};
    // With 40000 draws the standard deviation of a share is at most 0.0025, so the tolerance of
    // 0.01 leaves four deviations of room for chance.
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, int>> rows;
        int total = 0;
        for (int w : c.weights) {
            rows.push_back({"Diamond", w});
            total += w;
        }
        SpinMgr& spin = Start(SpinTable(rows));
        ASSERT_EQ(spin.totalWeight(), total);
        const int draws = 40000;
        std::map<int, int> seen;
        for (int i = 0; i < draws; ++i) ++seen[spin.GetSpinIndex()];
        for (size_t i = 0; i < c.weights.size(); ++i) {
            int index = static_cast<int>(i) + 1;
            double share = static_cast<double>(seen[index]) / draws;
            double expected = static_cast<double>(c.weights[i]) / total;
            EXPECT_NEAR(share, expected, 0.01) << "row " << index << " of " << total;
            // Near zero would pass the tolerance above, so a row of weight 0 is also held to
            // exactly no draws.
            if (c.weights[i] == 0) {
                EXPECT_EQ(seen[index], 0);
            }
        }
        EXPECT_EQ(seen.count(0), 0u);  // every draw found a row
    }
}

TEST_F(SpinMgrTest, AWheelWithoutWeightDrawsNothingAndSaysSo) {
    SpinMgr& spin = Start(SpinTable({{"Coin", 0}, {"Diamond", 0}}));
    EXPECT_EQ(spin.GetSpinIndex(), 0);
    EXPECT_EQ(spin.GetSpinInfo(0), nullptr);
    EXPECT_TRUE(run->test.Logged("the wheel has no weight"));
}

TEST_F(SpinMgrTest, PrizeValuesFollowTheirKind) {
    SpinMgr& spin = Start(
        "Spin.\nIndex\tRewardType\tValue\tProbability\n"
        "1\tCoin\t60\t1\n2\tDiamond\t5\t1\n3\tItem\t40\t1\n4\tAutoCollect\t180\t1\n");
    GameMgr::Instance().SetEarnPerSecSource([] { return 2.0; });
    struct Case {
        int index;
        double value;
    };
    // Coin is seconds of earnings, 60 x 2.0 = 120. Item pays 1 whatever its row says, here 40,
    // while Diamond and AutoCollect pass the table value through.
    const Case cases[] = {{1, 120}, {2, 5}, {3, 1}, {4, 180}};
    for (const Case& c : cases) {
        const SpinInfo* info = spin.GetSpinInfo(c.index);
        ASSERT_NE(info, nullptr) << c.index;
        EXPECT_EQ(info->GetRewardValue(), c.value) << c.index;
    }
    EXPECT_EQ(spin.GetSpinInfo(9), nullptr);
}

}  // namespace
}  // namespace game
