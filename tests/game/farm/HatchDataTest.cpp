/*
 * Exercises buying chickens by type: the price, the purchase counters, the unlock flags and the
 * reasons for refusing a sale. Each type has its own HatchData, obtained from the farm's chicken
 * manager, while the total purchase counter is one object shared between them. Unlocks arrive
 * through the HighestTypeChange message, sent directly or caused by a merge. Tests must call Start
 * before asking for any HatchData.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/Send.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/HatchData.h"
#include "game/farm/TransportTestFarm.h"
#include "game/refdata/RefDataMgr.h"

namespace game {
namespace {

using testing::TransportFarmTest;

class HatchDataTest : public TransportFarmTest {
  protected:
    HatchData& Hatch(int type) {
        HatchData* hatch = chickens().GetHatchData(type);
        EXPECT_NE(hatch, nullptr);
        return *hatch;
    }
    double HatchCost(int type) { return world().Service<RefDataMgr>().GetChicken(type)->HatchCost; }
    // Fills the coop to its capacity with type-1 chickens.
    void FillCoop() {
        // Lays the chickens out in rows of 12, 0.4 apart in x and 0.5 in z, so the 13th (i = 12)
        // starts a new row at x = 7.0, z = -29.5. The limit of 100 ends the loop if the coop never
        // reports full, and the assertion below then fails instead of the test hanging.
        for (int i = 0; !chickens().IsChickenFull() && i < 100; ++i)
            chickens().CreateChicken(1, {7.0f + 0.4f * (i % 12), 0, -30.0f + 0.5f * (i / 12)},
                                     {0, 0, 0});
        ASSERT_TRUE(chickens().IsChickenFull());
    }
};

TEST_F(HatchDataTest, TheFirstChickenIsFreeThenEachCostsTheSinglePrecisionFactorMore) {
    Start();
    SetCoins(1e9);
    HatchData& first = Hatch(1);
    const double factor = 1.2000000476837158;  // 1.2 as a float
    EXPECT_EQ(first.GetCost(), 0.0);
    ASSERT_TRUE(first.TryBuy());
    EXPECT_EQ(Coins(), 1e9);
    // The free purchase counts as a step: after n purchases the price is the table cost times
    // factor to the power n, so the second chicken already costs one factor more.
    EXPECT_DOUBLE_EQ(first.GetCost(), HatchCost(1) * factor);
    EXPECT_NE(first.GetCost(), HatchCost(1) * 1.2);  // the double 1.2 would be off
    ASSERT_TRUE(first.TryBuy());
    EXPECT_DOUBLE_EQ(Coins(), 1e9 - HatchCost(1) * factor);
    EXPECT_DOUBLE_EQ(first.GetCost(), HatchCost(1) * factor * factor);
    EXPECT_EQ(first.BuyCount().Value(), 2);
    EXPECT_EQ(first.TotalBuyCount().Value(), 2);

    // Other types start at their table price and share the total.
    first.IsUnlock().SetValue(true);
    HatchData& third = Hatch(3);
    third.IsUnlock().SetValue(true);
    // Two type 1 purchases leave this price alone, because growth follows the type's own count and
    // not the shared total. The free first chicken is not repeated here either.
    EXPECT_DOUBLE_EQ(third.GetCost(), HatchCost(3));
    ASSERT_TRUE(third.TryBuy());
    EXPECT_EQ(third.TotalBuyCount().Value(), 3);
    EXPECT_EQ(&third.TotalBuyCount(), &first.TotalBuyCount());
}

TEST_F(HatchDataTest, CountersAndUnlocksSurviveARestart) {
    Start();
    SetCoins(1e9);
    ASSERT_TRUE(Hatch(1).TryBuy());
    ASSERT_TRUE(Hatch(1).TryBuy());
    Send::SendMsg(SendType::HighestTypeChange, 4);
    End();

    Start();
    // Hatch is called again after the restart instead of reusing a reference from the earlier run.
    EXPECT_EQ(Hatch(1).BuyCount().Value(), 2);
    EXPECT_EQ(Hatch(1).TotalBuyCount().Value(), 2);
    EXPECT_TRUE(Hatch(3).IsUnlock().Value());
    // The message carried 4, and unlocking stops one below the highest type, so 3 is open and 4 is
    // still locked.
    EXPECT_FALSE(Hatch(4).IsUnlock().Value());
}

TEST_F(HatchDataTest, ANewHighestTypeUnlocksEveryLowerType) {
    Start();
    for (int type = 1; type <= 20; ++type)
        EXPECT_EQ(Hatch(type).IsUnlock().Value(), type == 1) << "type " << type;

    Send::SendMsg(SendType::HighestTypeChange, 6);
    for (int type = 1; type <= 20; ++type)
        EXPECT_EQ(Hatch(type).IsUnlock().Value(), type < 6) << "type " << type;

    // Never revoked by a lower value.
    Send::SendMsg(SendType::HighestTypeChange, 2);
    EXPECT_TRUE(Hatch(5).IsUnlock().Value());
}

TEST_F(HatchDataTest, MergingIntoANewTypeUnlocksTheTypesBelowIt) {
    Start();
    ChickenEntity* a = chickens().CreateChicken(2, {8, 0, -28}, {0, 0, 0});
    ChickenEntity* b = chickens().CreateChicken(2, {9, 0, -28}, {0, 0, 0});
    ASSERT_TRUE(a && b);
    // Two type 2 chickens merge into type 3, which raises the highest type to 3. No message is
    // sent by hand here; the merge itself has to lead to the unlock.
    ASSERT_TRUE(a->Merge(b));
    EXPECT_EQ(chickens().HighestType().Value(), 3);
    EXPECT_TRUE(Hatch(2).IsUnlock().Value());
    EXPECT_FALSE(Hatch(3).IsUnlock().Value());
}

TEST_F(HatchDataTest, RefusalsChangeNothingAndCashIsCheckedBeforeRoom) {
    Start();
    HatchData& first = Hatch(1);
    ASSERT_TRUE(first.TryBuy());  // the free one
    FillCoop();
    const size_t farm = chickens().allChickenEntityList().size();

    struct Case {
        const char* what;
        double coins;
        bool unlocked;
        HatchData::Refusal refusal;
    };
    // Stays valid for the three cases because a refused purchase leaves the count at 1, and the
    // price depends on that count. The farm is full in each case, so the expected refusals also
    // fix the priority: lock first, then cash, then room.
    const double price = first.GetCost();
    for (const Case& c :
         {Case{"locked", 1e9, false, HatchData::Refusal::Locked},
          Case{"poor on a full farm", price - 0.01, true, HatchData::Refusal::NoCash},
          Case{"rich on a full farm", 1e9, true, HatchData::Refusal::Full}}) {
        SCOPED_TRACE(c.what);
        first.IsUnlock().SetValue(c.unlocked);
        SetCoins(c.coins);
        EXPECT_EQ(first.CheckBuy(), c.refusal);
        EXPECT_FALSE(first.TryBuy());
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(first.BuyCount().Value(), 1);
        EXPECT_EQ(first.TotalBuyCount().Value(), 1);
        EXPECT_EQ(chickens().allChickenEntityList().size(), farm);
    }
    EXPECT_STREQ(HatchData::TipOf(HatchData::Refusal::NoCash), "Cash is not enough!");
    EXPECT_STREQ(HatchData::TipOf(HatchData::Refusal::Full),
                 "Chicken is full!\nPlease upgrade the coop.");
    // A locked type has no message to show, so callers of TipOf must be ready for a null pointer.
    EXPECT_EQ(HatchData::TipOf(HatchData::Refusal::Locked), nullptr);
}

TEST_F(HatchDataTest, AWaitingHatchlingTakesTheLastPlace) {
    Start();
    SetCoins(1e9);
    FillCoop();
    // Free one place, then pay for a chicken that has not hatched yet.
    chickens().allChickenEntityList().back()->Clear();
    ASSERT_TRUE(Hatch(1).TryBuy());
    chickens().ReadyHatchChicken(1);
    // The hatchling is still queued, yet its place is already taken; otherwise more chickens could
    // be sold than the coop can hold.
    EXPECT_EQ(Hatch(1).CheckBuy(), HatchData::Refusal::Full);
}

}  // namespace
}  // namespace game
