/*
 * Checks the level record kept for a chicken type: laying time, egg value, upgrade prices, paid
 * and free upgrades, and what is stored and announced. The fixture brings the farm up without the
 * first-start chickens, and the tests then set the wallet, a research level or the earnings source
 * and read the record back. Expected prices are summed from GetCost itself, so the purchase tests
 * hold whatever the table's prices are. Where the arithmetic must match to the last bit the tests
 * use EXPECT_EQ, elsewhere EXPECT_DOUBLE_EQ.
 */
#include <gtest/gtest.h>

#include "game/core/Send.h"
#include "game/farm/ChickenFarm.h"

namespace game {
namespace {

using testing::ChickenFarm;

// The shipped chicken table: type 1 max 400, 2 x 1.15, egg 10 + 0.1 per level, 4 s; type 7 is
// stored under a key with a blank.
class ChickenDataTest : public ChickenFarm {
  protected:
    void SetUp() override {
        // The flag has to be in the store before Start, which reads it while the manager comes up.
        SkipFirstStart();
        Start();
    }
    ChickenData& Data(int type) { return *mgr().GetChickenData(type); }
    void SetCoins(double c) { GameMgr::Instance().Coin().SetValue(c); }
    double Coins() { return GameMgr::Instance().Coin().Value(); }
    // Price of the levels from up to from + count - 1, added in ascending order because some tests
    // compare the sum exactly. SumCost(d, 397, 3) adds the prices at 397, 398 and 399.
    double SumCost(ChickenData& d, int from, int count) {
        double s = 0;
        for (int i = 0; i < count; ++i) s += d.GetCost(from + i);
        return s;
    }
};

TEST_F(ChickenDataTest, LevelZeroLaysInTwiceTheTableTimeAndMaxLevelInTheTableTime) {
    ChickenData& d = Data(1);
    EXPECT_EQ(d.GetLayEggTime(), 8.f);
    EXPECT_EQ(d.GetEggValue(), 10.0);
    d.LevelUp(400);
    EXPECT_EQ(d.Level().Value(), 400);
    EXPECT_EQ(d.GetLayEggTime(), 4.f);
    EXPECT_DOUBLE_EQ(d.GetEggValue(), 30.0);
    EXPECT_TRUE(d.IsMaxLevel());
}

TEST_F(ChickenDataTest, EggValueTakesTheResearchFactorInSinglePrecision) {
    float g = SetResearchGain(EnumResearchItem::EggValue, 0.15f);
    ASSERT_GT(g, 0.f);
    // The sum is rounded to float before it is widened. Adding in double could differ in the last
    // bits and fail the exact comparison below.
    float factor = 1.f + g;
    EXPECT_EQ(Data(2).GetEggValue(), 40.0 * static_cast<double>(factor));
    EXPECT_EQ(Data(2).GetGainAdd(), Data(2).GetEggValue() / static_cast<double>(10.f));
}

TEST_F(ChickenDataTest, CostsMultiplyTheWidenedFloatFactor) {
    ChickenData& d = Data(1);
    // 1.1f widened to double is slightly more than 1.1, so the literal 1.1 would not give equal
    // prices.
    const double f = static_cast<double>(1.1f);
    EXPECT_EQ(d.GetCost(0), 2.0);
    EXPECT_EQ(d.GetCost(-3), 2.0);
    EXPECT_EQ(d.GetCost(3), 2.0 * (((1 * f) * f) * f));
}

TEST_F(ChickenDataTest, TenLevelsAreAllOrNothingWhileMaxBuysWhatTheCoinsAllow) {
    ChickenData& d = Data(1);
    const double seven = SumCost(d, 0, 7);
    // With the factor 1.1 seven levels cost about 18.97 and the eighth 3.90, so the wallet holds
    // about 20.92, short of the 31.87 for ten.
    SetCoins(seven + d.GetCost(7) * 0.5);
    EXPECT_FALSE(d.TryLevelUp(10));
    EXPECT_EQ(d.Level().Value(), 0);
    EXPECT_EQ(Coins(), seven + d.GetCost(7) * 0.5);

    int can = 0;
    double cost = 0, target = 0;
    // The outputs are filled even when the answer is false: can is what the coins cover, target
    // the price of all ten.
    EXPECT_FALSE(d.CanLevelUpByCoin(10, can, cost, target));
    EXPECT_EQ(can, 7);
    EXPECT_EQ(target, SumCost(d, 0, 10));

    EXPECT_TRUE(d.TryLevelUp(10000));
    EXPECT_EQ(d.Level().Value(), 7);
    EXPECT_DOUBLE_EQ(Coins(), d.GetCost(7) * 0.5);
}

TEST_F(ChickenDataTest, NearTheTopOnlyTheLevelsLeftAreAskedFor) {
    ChickenData& d = Data(1);
    d.LevelUp(397);
    SetCoins(SumCost(d, 397, 3));
    int can = 0;
    double cost = 0, target = 0;
    // Ten are asked for but three remain below 400, so the request shrinks to three and counts as
    // fully affordable.
    EXPECT_TRUE(d.CanLevelUpByCoin(10, can, cost, target));
    EXPECT_EQ(can, 3);
    EXPECT_EQ(target, SumCost(d, 397, 3));
    EXPECT_TRUE(d.TryLevelUp(10));
    EXPECT_EQ(d.Level().Value(), 400);
    EXPECT_EQ(Coins(), 0.0);

    SetCoins(1e30);
    EXPECT_FALSE(d.CanLevelUpByCoin(1, can, cost, target));
    EXPECT_FALSE(d.CanLevelUpByAd());
    EXPECT_FALSE(d.TryLevelUp(1));
    d.LevelUp(5);
    EXPECT_EQ(d.Level().Value(), 400);
}

TEST_F(ChickenDataTest, TheAdvertOfferStandsExactlyWhenTheNextLevelIsUnaffordable) {
    ChickenData& d = Data(1);
    SetCoins(d.GetCost() - 0.01);
    EXPECT_TRUE(d.CanLevelUpByAd());
    // Coins equal to the price are enough to buy, so the offer ends exactly at the price.
    SetCoins(d.GetCost());
    EXPECT_FALSE(d.CanLevelUpByAd());
}

TEST_F(ChickenDataTest, FreeUpgradeIsFiveMinutesOfEarningsButAtLeastOneLevel) {
    ChickenData& d = Data(1);
    GameMgr::Instance().SetEarnPerSecSource([] { return 0.0; });
    EXPECT_EQ(d.GetFreeUpgradeLevel(), 1);
    // Five minutes buy exactly the first four levels.
    const double four = SumCost(d, 0, 4);
    // Four levels cost about 9.28, which is 0.031 a second over 300 seconds. The value is captured
    // by copy, so the source stays valid after the test body ends.
    GameMgr::Instance().SetEarnPerSecSource([four] { return four / 300.0; });
    EXPECT_EQ(d.GetFreeUpgradeLevel(), 4);
}

TEST_F(ChickenDataTest, LevelsAreStoredUnderTheKeyWithABlankAndClampedOnRestart) {
    Data(7).LevelUp(3);
    LocalDataBuffer::SaveAll();
    EXPECT_EQ(store.GetInt("chicken _type7", -1), 3);

    mgr().SaveData();
    LocalDataBuffer::SaveAll();
    NewRun();
    // Written between NewRun and Start: ending the old run saves its buffer and could overwrite
    // the value, and after Start the level would already be loaded.
    store.SetInt("chicken _type1", 500);  // an older table allowed more levels
    ChickenMgr& m = Start();
    EXPECT_EQ(m.GetChickenData(7)->Level().Value(), 3);
    EXPECT_EQ(m.GetChickenData(1)->Level().Value(), 400);
}

TEST_F(ChickenDataTest, LevelUpAnnouncesTheRecordAndRefreshesEarnings) {
    ChickenData* announced = nullptr;
    int dummy = 0;
    Send::RegisterMsg(SendType::ChickenUpgrade,
                      {engine::CallbackId::Token(&dummy),
                       [&](const MsgPayload& p) { announced = p.GetObject<ChickenData>(0); }});
    mgr().CreateChicken(1, {9, 0, -27}, {0, 0, 0});
    std::string before = EarnText()->text();
    Data(1).LevelUp(50);
    // Compares addresses: the message carries the manager's own record, not a copy.
    EXPECT_EQ(announced, &Data(1));
    EXPECT_NE(EarnText()->text(), before);
    EXPECT_EQ(EarnText()->text(), mgr().CoinString("", mgr().GetEarnPerSec(), " /s"));
}

TEST_F(ChickenDataTest, TheLevelUpSettingIsStoredAndAnnounced) {
    EXPECT_EQ(mgr().LevelUpCount(), 1);
    int heard = 0;
    int token = 0;
    mgr().OnLevelUpCountChange.Add(engine::CallbackId::Token(&token), [&](int v) { heard = v; });
    mgr().ChangeLevelUpCount(static_cast<int>(EnumLevelUpCount::Ten));
    EXPECT_EQ(heard, 10);
    EXPECT_EQ(LocalDataBuffer::GetInt(ChickenMgr::LevelUpCountKey, 0), 10);
    EXPECT_EQ(Restart().LevelUpCount(), 10);
}

}  // namespace
}  // namespace game
