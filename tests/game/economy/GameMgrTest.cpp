/*
 * Checks the player's level, experience, purse and counted play time, mostly through a fully
 * started run. Values are read from the GameMgr of the current run, while the recorded analytics
 * events show what was reported and in which order. Clock times are fixed at the start and move on
 * with the frames, which lets the tests reach a chosen counted second or cross midnight.
 * Restarting within a test shows what was stored, since the fixture's store outlives each run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/EconomyTestWorld.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TimeMgr.h"

namespace game {
namespace {

using testing::GameRun;
using testing::GameRunTest;

engine::DateTime Noon() {
    return engine::DateTime::FromCivil(2024, 3, 10, 12, 0, 0);
}

// GetExpNeed with a level is static, so no run is needed. The comparison is exact on purpose:
// 713.0000610351562 for level 14 matches only when the arithmetic is done in float and then
// widened.
TEST(ExpNeed, FollowsTheLevelTableInSinglePrecision) {
    struct Case {
        int level;
        double need;
    };
    // In double precision level 3 would need 119.00000000000001 and level 14 exactly 713.
    const Case cases[] = {{1, 50},   {2, 83},    {3, 119},   {5, 200},
                          {10, 455}, {20, 1190}, {50, 5195}, {14, 713.0000610351562}};
    for (const Case& c : cases) EXPECT_EQ(GameMgr::GetExpNeed(c.level), c.need) << c.level;
}

class GameMgrTest : public GameRunTest {
  protected:
    GameMgr& game() { return GameMgr::Instance(); }
    // Writes both values directly instead of earning them, so a test can begin just below a
    // threshold. The level decides how much experience the next step needs.
    void SetLevel(int level, double exp) {
        game().Level().SetValue(level);
        game().Exp().SetValue(exp);
    }
};

TEST_F(GameMgrTest, FirstStartHasTheStartingPurseLevelOneAndReportsBoth) {
    GameRun& r = StartRun(Noon());
    EXPECT_EQ(game().Coin().Value(), 8000);
    EXPECT_EQ(game().Diamond().Value(), 0);
    EXPECT_EQ(game().Level().Value(), 1);
    EXPECT_EQ(game().Exp().Value(), 0);
    // The store was empty, so level 1 is new and gets reported. Play time is 0, a whole minute, so
    // minute 0 is reported as well.
    EXPECT_EQ(r.Events("LevelUp:"), std::vector<std::string>{"LevelUp:0001"});
    EXPECT_EQ(r.Events("Minute:"), std::vector<std::string>{"Minute:0000"});

    // A second start finds level 1 stored: no level report, but minute 0 again.
    GameRun& again = StartRun(Noon());
    EXPECT_TRUE(again.Events("LevelUp:").empty());
    EXPECT_EQ(again.Events("Minute:"), std::vector<std::string>{"Minute:0000"});
}

TEST_F(GameMgrTest, ReachingTheThresholdLevelsUpAndRunsTheLevelGuide) {
    GameRun& r = StartRun(Noon());
    GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::LevelUp);
    ASSERT_NE(guide, nullptr);
    std::vector<GuideId> started, completed;
    guide->OnGuideStart.Add(engine::CallbackId::Token(this),
                            [&](GuideId id) { started.push_back(id); });
    guide->OnGuideComplete.Add(engine::CallbackId::Token(this),
                               [&](GuideId id) { completed.push_back(id); });
    // Level 1 needs 50. 49 + 0.5 = 49.5 stays below it; the next call brings 50.5, which levels up
    // and leaves 0, not the surplus 0.5.
    SetLevel(1, 49);
    game().AddExp(0.5);
    EXPECT_EQ(game().Level().Value(), 1);
    EXPECT_EQ(game().Exp().Value(), 49.5);
    EXPECT_TRUE(started.empty());

    game().AddExp(1);
    EXPECT_EQ(game().Level().Value(), 2);
    EXPECT_EQ(game().Exp().Value(), 0);
    EXPECT_EQ(started, std::vector<GuideId>{GuideId::LevelUp});
    EXPECT_EQ(completed, std::vector<GuideId>{GuideId::LevelUp});
    EXPECT_EQ(r.Events("LevelUp:"), (std::vector<std::string>{"LevelUp:0001", "LevelUp:0002"}));
}

TEST_F(GameMgrTest, OneCallGainsAtMostOneLevelAndDropsTheRest) {
    GameRun& r = StartRun(Noon());
    SetLevel(3, 0);
    game().AddExp(100000);  // worth dozens of levels
    // Level 3 needs 119, so the call raises the level once to 4 and the remaining experience is
    // lost instead of carried over.
    EXPECT_EQ(game().Level().Value(), 4);
    EXPECT_EQ(game().Exp().Value(), 0);
    EXPECT_EQ(r.Events("LevelUp:").back(), "LevelUp:0004");

    // Too little: refused, nothing changes.
    game().Exp().SetValue(game().GetExpNeed() - 0.001);
    EXPECT_FALSE(game().TryLevelUp());
    EXPECT_EQ(game().Level().Value(), 4);
    EXPECT_FALSE(game().CanLevelUp());
}

TEST_F(GameMgrTest, DoubleExperienceDoublesWhileTheBoostRuns) {
    StartRun(Noon());
    SetLevel(5, 0);  // needs 200, so nothing levels up here
    // The reward is counted in seconds, so this boost lasts two counted seconds. While it runs, 30
    // is added as 60.
    RewardMgr::Instance().GetRewardData(RewardType::DoubleExp)->AddReward(2);
    game().AddExp(30);
    EXPECT_EQ(game().Exp().Value(), 60);
    // Two counted seconds of 1.5 s each run the boost out.
    run().Frames(7, 0.5f);
    // The sum below depends on the boost being over: 60 + 30 gives 90, where a running boost would
    // give 120.
    ASSERT_FALSE(RewardMgr::Instance().GetRewardData(RewardType::DoubleExp)->IsReward());
    game().AddExp(30);
    EXPECT_EQ(game().Exp().Value(), 90);
}

// Counted play seconds: a frame of 0.5 s, and a second is counted when the timer passes 1, so
// every third frame counts one.
constexpr float kFrame = 0.5f;
constexpr int kFramesPerCountedSecond = 3;

TEST_F(GameMgrTest, ReportsEachWholeMinuteOfTheFirstDay) {
    GameRun& r = StartRun(Noon());
    // 360 frames of 0.5 s are 180 s on the clock but only 120 counted seconds. The run stays
    // within the first day, and the reports fall at 0, 60 and 120.
    r.Frames(120 * kFramesPerCountedSecond, kFrame);
    EXPECT_EQ(game().PlayTime().Value(), 120);
    EXPECT_EQ(r.Events("Minute:"),
              (std::vector<std::string>{"Minute:0000", "Minute:0001", "Minute:0002"}));
}

TEST_F(GameMgrTest, PlayTimeEndsAtSixThousandSeconds) {
    // Has to be stored before the start, because play time is loaded during start-up.
    store.SetInt("PlayTime", 5990);
    GameRun& r = StartRun(Noon());
    EXPECT_TRUE(r.Events("Minute:").empty());  // 5990 is no whole minute
    // Thirty more seconds would lead to 6020, but counting stops after ten of them. 6000 / 60 is
    // minute 100, the last one reported.
    r.Frames(30 * kFramesPerCountedSecond, kFrame);
    EXPECT_EQ(game().PlayTime().Value(), 6000);
    EXPECT_EQ(r.Events("Minute:"), std::vector<std::string>{"Minute:0100"});

    // Every later start reports the last minute again, and nothing more.
    GameRun& again = StartRun(Noon());
    again.Frames(10 * kFramesPerCountedSecond, kFrame);
    EXPECT_EQ(game().PlayTime().Value(), 6000);
    EXPECT_EQ(again.Events("Minute:"), std::vector<std::string>{"Minute:0100"});
}

TEST_F(GameMgrTest, PlayTimeCountsOnlyOnTheDayOfTheFirstLogin) {
    StartRun(engine::DateTime::FromCivil(2024, 3, 10, 23, 59, 50));
    run().Frames(20 * kFramesPerCountedSecond, kFrame);  // 30 s of frames pass midnight
    // Counted at 23:59:51.5, :53, :54.5, :56, :57.5 and :59; the next one falls on the new day.
    int atMidnight = game().PlayTime().Value();
    EXPECT_EQ(atMidnight, 6);

    // The next day, after a restart too.
    StartRun(engine::DateTime::FromCivil(2024, 3, 11, 9, 0, 0));
    // These frames would count 20 more seconds on the first day. The stored first login is on the
    // 10th, so on the 11th the total stays at 6.
    run().Frames(20 * kFramesPerCountedSecond, kFrame);
    EXPECT_EQ(game().PlayTime().Value(), atMidnight);
}

TEST_F(GameMgrTest, EarningsComeFromTheSourceTheFarmSets) {
    GameRun& r = StartRun(Noon());
    double earnings = 2.5;
    // The source refers to the local variable, so a change to it shows at the next call. It must
    // not be used after this test ends; the nullptr below removes it.
    game().SetEarnPerSecSource([&earnings] { return earnings; });
    EXPECT_TRUE(game().hasEarnPerSecSource());
    EXPECT_EQ(game().GetEarnPerSec(), 2.5);
    earnings = 7;  // read at every call, never cached
    EXPECT_EQ(game().GetEarnPerSec(), 7);

    game().SetEarnPerSecSource(nullptr);
    EXPECT_FALSE(game().hasEarnPerSecSource());
    EXPECT_EQ(game().GetEarnPerSec(), 0);
    EXPECT_EQ(game().GetEarnPerSec(), 0);
    // Two calls without a source both give 0, but the warning is logged once.
    EXPECT_EQ(r.test().Count(engine::LogLevel::Warning, "no earnings source"), 1);
}

TEST_F(GameMgrTest, ValuesUsedBeforeInitAreNotStored) {
    // NewRun builds the World without running start-up, so the manager can be reached while its
    // Init has not run yet.
    GameRun& r = NewRun();
    GameMgr& early = GameMgr::Instance();
    early.Coin().SetValue(5);
    EXPECT_GE(r.test().Count(engine::LogLevel::Error, "GameMgr: Coin used before Init"), 1);
    ASSERT_TRUE(r.Start());
    // Init puts the starting purse in place; the 5 set too early leaves no trace.
    EXPECT_EQ(early.Coin().Value(), 8000);
}

}  // namespace
}  // namespace game
