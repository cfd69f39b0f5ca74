/*
 * Runs reward records through a simulated game: grants are added to a record, frames are stepped
 * by hand, and the remaining value, the callbacks and the state messages are compared with worked
 * sequences. The fixture hands out records by kind and collects what a watched record announces.
 * Starting a second run within a test plays a quit and a restart over the same store, which shows
 * what survives. The last test covers turning a grant into coins or diamonds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/core/Send.h"
#include "game/economy/EconomyTestWorld.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RewardMgr.h"

namespace game {
namespace {

using testing::GameRun;
using testing::GameRunTest;

// The argument is a day of March 2024, so Noon(12) lies two days after the default.
engine::DateTime Noon(int day = 10) {
    return engine::DateTime::FromCivil(2024, 3, day, 12, 0, 0);
}

class RewardTest : public GameRunTest {
  protected:
    // Dereferences the lookup result at once, so it must not be asked for Item, for which the
    // manager returns null.
    RewardData& Reward(RewardType type) { return *RewardMgr::Instance().GetRewardData(type); }
    // Notes every value the record takes and every state message about it.
    void Watch(RewardData& data) {
        // Changes are recorded from this call on; a grant made earlier does not appear in the
        // lists.
        data.RewardValueChange.Add(engine::CallbackId::Token(this),
                                   [this](double v) { values.push_back(v); });
        data.RewardAdd.Add(engine::CallbackId::Token(this),
                           [this](double v) { added.push_back(v); });
        Send::RegisterMsg(SendType::RewardDataStateChange,
                          {engine::CallbackId::Token(this), [this, &data](const MsgPayload& p) {
                               // The record travels as the first payload object. Comparing
                               // addresses makes a message about another record fail the test.
                               EXPECT_EQ(p.GetObject<RewardData>(0), &data);
                               ++stateMessages;
                           }});
    }

    // values takes the total after each change and added the size of each grant: two grants of 180
    // give {180, 360} and {180, 180}.
    std::vector<double> values, added;
    int stateMessages = 0;
};

TEST_F(RewardTest, OneRecordPerKindInAFixedOrderAndNoneForItem) {
    StartRun(Noon());
    std::vector<RewardType> types;
    std::vector<RewardCategory> categories;
    for (const auto& data : RewardMgr::Instance().rewardDataList()) {
        types.push_back(data->Type());
        categories.push_back(data->Category());
    }
    using C = RewardCategory;
    EXPECT_EQ(types,
              (std::vector<RewardType>{RewardType::AutoCollect, RewardType::DoubleExp,
                                       RewardType::Coin, RewardType::Diamond, RewardType::None}));
    EXPECT_EQ(categories, (std::vector<C>{C::Time, C::Time, C::Once, C::Once, C::Once}));
    EXPECT_EQ(Reward(RewardType::DoubleExp).key(), "RewardTimeKey_typeDoubleExp");
    EXPECT_EQ(RewardMgr::Instance().GetRewardData(RewardType::Item), nullptr);
    EXPECT_EQ(run().test().Count(engine::LogLevel::Warning, "no reward record for Item"), 1);
}

TEST_F(RewardTest, GrantsStackAndAnnounceThemselves) {
    StartRun(Noon());
    RewardData& autoCollect = Reward(RewardType::AutoCollect);
    Watch(autoCollect);
    autoCollect.AddReward(RewardMgr::RewardAutoGetTime);
    autoCollect.AddReward(RewardMgr::RewardAutoGetTime);
    EXPECT_EQ(autoCollect.RewardValue(), 360);
    EXPECT_TRUE(autoCollect.IsReward());
    EXPECT_EQ(values, (std::vector<double>{180, 360}));
    EXPECT_EQ(added, (std::vector<double>{180, 180}));
    EXPECT_EQ(stateMessages, 2);
}

TEST_F(RewardTest, ABoostCountsDownOncePerCountedSecondAndStopsAtZero) {
    StartRun(Noon());
    RewardData& boost = Reward(RewardType::DoubleExp);
    // Granted before Watch, so values begins with the first countdown step, 2, and not with 3.
    boost.AddReward(3);
    Watch(boost);
    // A frame of 0.5 s: the timer passes 1 on every third frame.
    std::vector<double> perFrame;
    for (int i = 0; i < 12; ++i) {
        run().Frames(1, 0.5f);
        perFrame.push_back(boost.RewardValue());
    }
    // The third frame lifts the timer from 1.0 to 1.5, which takes one off and starts it again: 3
    // turns to 2 on frame 3, to 1 on frame 6 and to 0 on frame 9. Frames 10 to 12 find nothing
    // left to take.
    EXPECT_EQ(perFrame, (std::vector<double>{3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(boost.IsReward());
    EXPECT_EQ(values, (std::vector<double>{2, 1, 0}));
    // Reaching zero is announced by the value and again by the countdown.
    EXPECT_EQ(stateMessages, 2);
}

TEST_F(RewardTest, AFractionalGrantStopsHalfASecondBelowZero) {
    StartRun(Noon());
    RewardData& boost = Reward(RewardType::AutoCollect);
    boost.AddReward(0.5);
    EXPECT_TRUE(boost.IsReward());
    // Fifteen seconds pass, but a single step is taken: 0.5 becomes -0.5, and a record at or below
    // zero counts down no further.
    run().Frames(30, 0.5f);
    EXPECT_EQ(boost.RewardValue(), -0.5);
    EXPECT_FALSE(boost.IsReward());
}

TEST_F(RewardTest, ARunningBoostResumesAfterARestartAndTimeAwayDoesNotCount) {
    StartRun(Noon());
    Reward(RewardType::DoubleExp).AddReward(100);
    Reward(RewardType::AutoCollect).AddReward(10);
    run().Frames(7, 0.5f);  // two counted seconds and a part of the third
    EXPECT_EQ(Reward(RewardType::AutoCollect).RewardValue(), 8);

    // The second run begins two days later on the same store, so a boost charged for time away
    // would be long used up here.
    StartRun(Noon(12));
    EXPECT_EQ(Reward(RewardType::DoubleExp).RewardValue(), 98);
    EXPECT_EQ(Reward(RewardType::AutoCollect).RewardValue(), 8);
    EXPECT_EQ(Reward(RewardType::AutoCollect).timer(), 0);  // the part second is not kept
    GameMgr::Instance().Level().SetValue(5);
    GameMgr::Instance().AddExp(10);
    // The restored DoubleExp is in effect and not merely stored: 10 points arrive as 20.
    EXPECT_EQ(GameMgr::Instance().Exp().Value(), 20);
}

TEST_F(RewardTest, OnceRecordsOnlyKeepATotal) {
    StartRun(Noon());
    RewardData& coin = Reward(RewardType::Coin);
    coin.AddReward(RewardMgr::RewardCoinTime);
    coin.AddReward(60);
    run().Frames(10, 0.5f);
    // The constant contributes 300 and the second grant 60; five seconds of frames take nothing
    // off.
    EXPECT_EQ(coin.RewardValue(), 360);  // no countdown
    StartRun(Noon());
    EXPECT_EQ(Reward(RewardType::Coin).RewardValue(), 360);
}

TEST_F(RewardTest, PayoutsAreSecondsOfEarningsAndWholeDiamonds) {
    StartRun(Noon());
    GameMgr::Instance().SetEarnPerSecSource([] { return 2.5; });
    // 300 seconds at 2.5 coins each.
    EXPECT_EQ(RewardMgr::CoinRewardAmount(RewardMgr::RewardCoinTime), 750);

    struct Case {
        double amount;
        int diamonds;
    };
    // Fractions are cut toward zero, hence 30.9 to 30 and -2.5 to -2. NaN becomes 0 and values
    // beyond int stop at its limits, since a plain cast of those is undefined in C++.
    const Case cases[] = {{30, 30},
                          {30.9, 30},
                          {-2.5, -2},
                          {std::nan(""), 0},
                          {1e20, std::numeric_limits<int>::max()},
                          {-1e20, std::numeric_limits<int>::min()}};
    for (const Case& c : cases)
        EXPECT_EQ(RewardMgr::DiamondRewardAmount(c.amount), c.diamonds) << c.amount;
}

}  // namespace
}  // namespace game
