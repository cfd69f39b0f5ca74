/*
 * Checks the coop's level, capacities, upgrade price and floor area against fixed numbers. Saved
 * state goes into the store first, StartRun loads it, and the test then acts on the current
 * CoopData and reads back levels, diamonds, messages and recorded events. The floor test needs no
 * run, since it calls a static function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Send.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/EconomyTestWorld.h"
#include "game/economy/GameMgr.h"

namespace game {
namespace {

using testing::GameRun;
using testing::GameRunTest;

// The shipped coop: max level 3, 640 diamonds for level 2 and 260 more per level, 6 chicken
// places plus 1 per level, 150 egg places plus 100 per level.
class CoopTest : public GameRunTest {
  protected:
    // Call this after StartRun: it dereferences the current coop without a null check.
    CoopData& Coop() { return *CoopMgr::Instance().CurCoopData(); }
    void SetDiamonds(int count) { GameMgr::Instance().Diamond().SetValue(count); }
};

TEST_F(CoopTest, ANewPlayerHasTheFirstLevel) {
    StartRun();
    ASSERT_NE(CoopMgr::Instance().CurCoopData(), nullptr);
    EXPECT_EQ(Coop().Level(), 1);
    EXPECT_EQ(Coop().GetChickenCapacity(), 6);
    EXPECT_EQ(Coop().GetChickenCapacityAdd(), 0);
    EXPECT_EQ(Coop().GetEggCapacity(), 150);
    EXPECT_EQ(Coop().GetCost(), 640);
    EXPECT_FALSE(Coop().IsMaxLevel());
}

TEST_F(CoopTest, AStoredLevelAboveTheMaximumComesBackAsTheMaximum) {
    // Has to be stored before StartRun, which loads the level. 40 is cut to 3, and after EndRun
    // the store holds 3 as well; the default of -1 below would expose a missing key.
    store.SetInt("CoopData_Item1", 40);
    StartRun();
    EXPECT_EQ(Coop().Level(), 3);
    EXPECT_TRUE(Coop().IsMaxLevel());
    EXPECT_EQ(Coop().GetChickenCapacity(), 6 + 1 * 2);
    EndRun();
    EXPECT_EQ(store.GetInt("CoopData_Item1", -1), 3);
}

TEST_F(CoopTest, AnUpgradeIsPaidInDiamondsAndAnnounced) {
    GameRun& r = StartRun();
    std::vector<int> levels;
    int messages = 0;
    Coop().OnLevelUp.Add(engine::CallbackId::Token(this), [&](int l) { levels.push_back(l); });
    Send::RegisterMsg(SendType::Coop, {engine::CallbackId::Token(this), [&](const MsgPayload& p) {
                                           EXPECT_EQ(p.GetObject<CoopData>(0), &Coop());
                                           ++messages;
                                       }});
    SetDiamonds(639);
    // One diamond short, the ad is offered in place of the payment; with 640 it no longer is. A
    // refused upgrade takes no diamonds and leaves the level alone.
    EXPECT_FALSE(Coop().CanLevelUpByDiamond());
    EXPECT_TRUE(Coop().CanLevelUpByAd());
    EXPECT_FALSE(Coop().TryLevelUp());
    EXPECT_EQ(Coop().Level(), 1);
    EXPECT_EQ(GameMgr::Instance().Diamond().Value(), 639);

    SetDiamonds(640);
    EXPECT_FALSE(Coop().CanLevelUpByAd());
    EXPECT_TRUE(Coop().TryLevelUp());
    EXPECT_EQ(GameMgr::Instance().Diamond().Value(), 0);
    EXPECT_EQ(Coop().Level(), 2);
    EXPECT_EQ(Coop().GetChickenCapacity(), 7);
    EXPECT_EQ(Coop().GetEggCapacity(), 250);
    EXPECT_EQ(Coop().GetCost(), 900);
    EXPECT_EQ(levels, std::vector<int>{2});
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(r.Events("CoopLevel:"), std::vector<std::string>{"CoopLevel:0002"});
}

TEST_F(CoopTest, ALevelUpPastTheMaximumEndsThereAndReportsIt) {
    store.SetInt("CoopData_Item1", 2);
    GameRun& r = StartRun();
    // Steps beyond level 3 are cut, so five from level 2 make one. The event appears once, with
    // the level reached, and at the maximum neither diamonds nor an ad gives more.
    Coop().LevelUp(5);
    EXPECT_EQ(Coop().Level(), 3);
    Coop().LevelUp(1);  // nothing more at the maximum
    SetDiamonds(1000);
    EXPECT_FALSE(Coop().TryLevelUp());
    EXPECT_FALSE(Coop().CanLevelUpByAd());
    EXPECT_EQ(r.Events("CoopLevel:"), std::vector<std::string>{"CoopLevel:0003"});
    EXPECT_EQ(GameMgr::Instance().Diamond().Value(), 1000);
}

TEST_F(CoopTest, TheFreeUpgradePricesLevelsInDiamondsAgainstCoinEarnings) {
    StartRun();
    // From level 1 the levels cost 640 and 900 diamonds: 640 and 1540 in total.
    struct Case {
        int level;
        double perSecond;
        int levels;
    };
    // 660 for 2.2 per second and 1560 for 5.2 both come to 300 seconds of earnings. 660 covers the
    // 640 for one level, 1560 the 1540 for two. The result is at least 1, even with no income or
    // at level 3, where no level is left.
    const Case cases[] = {
        {1, 0, 1},    {1, 2.2, 1},  // 660 pays one
        {1, 5.2, 2},                // 1560 pays both
        {1, 1e12, 2},               // up to the maximum of 3
        {2, 1e12, 1}, {3, 1e12, 1},
    };
    for (const Case& c : cases) {
        Coop().SetLevel(c.level);
        GameMgr::Instance().SetEarnPerSecSource([&c] { return c.perSecond; });
        EXPECT_EQ(Coop().GetFreeUpgradeLevel(), c.levels) << c.level << " " << c.perSecond;
    }
}

TEST(CoopFloor, IsTheOpenRectangleOfTheFence) {
    struct Case {
        float x, y, z;
        bool inside;
    };
    // After the two height rows, each pair has one point on an edge and one 0.01 inside it. x must
    // lie strictly between 6.2 and 12.6, and z strictly between -31.2 and -23.3.
    const Case cases[] = {
        {9, 0, -25, true},      {9, 100, -25, true},     // height does not matter
        {6.2f, 0, -25, false},  {6.21f, 0, -25, true},   // the edges are outside
        {12.6f, 0, -25, false}, {12.59f, 0, -25, true},  //
        {9, 0, -31.2f, false},  {9, 0, -31.19f, true},   //
        {9, 0, -23.3f, false},  {9, 0, -23.31f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoopMgr::IsInCoop({c.x, c.y, c.z}), c.inside) << c.x << " " << c.z;
}

}  // namespace
}  // namespace game
