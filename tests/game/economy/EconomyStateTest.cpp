/*
 * Checks the JSON that WriteEconomyState produces before start-up, after a first start and after a
 * restart. Both starts in a test share the fixture's preference store, and StartRun quits the
 * previous run before it builds the next, so the second report can hold only what was written to
 * that store. The managers are reached through Instance() and have to be asked for again after
 * each StartRun.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/economy/CoopMgr.h"
#include "game/economy/EconomyState.h"
#include "game/economy/EconomyTestWorld.h"
#include "game/economy/GameMgr.h"
#include "game/economy/ResearchMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TimeMgr.h"

namespace game {
namespace {

using testing::GameRun;
using testing::GameRunTest;

class EconomyStateTest : public GameRunTest {
  protected:
    nlohmann::json State() {
        nlohmann::json state = nlohmann::json::object();
        WriteEconomyState(state);
        return state;
    }
};

TEST_F(EconomyStateTest, ReportsNothingBeforeStartUp) {
    NewRun();
    EXPECT_EQ(State(), nlohmann::json::object());
}

TEST_F(EconomyStateTest, AFirstStartReportsTheStartingValues) {
    StartRun();
    EXPECT_EQ(State(), nlohmann::json::parse(R"({
        "coins": 8000.0, "diamonds": 0, "level": 1, "exp": 0.0,
        "coopLevel": 1, "capacity": 6,
        "research": [{"index": 1, "level": 1}, {"index": 2, "level": 1}, {"index": 3, "level": 1},
                     {"index": 4, "level": 1}, {"index": 5, "level": 1}],
        "boosts": {"AutoCollect": 0.0, "DoubleExp": 0.0}
    })"));
}

TEST_F(EconomyStateTest, ARestartRestoresEveryStoredValue) {
    StartRun(engine::DateTime::FromCivil(2024, 3, 10, 9, 30, 0));
    GameMgr& game = GameMgr::Instance();
    game.Coin().SetValue(1234.5);
    game.Diamond().SetValue(42);
    game.Level().SetValue(7);
    game.Exp().SetValue(12.25);
    // LevelUp adds to the current level: the second research line goes from 1 to 1 + 4 = 5, and
    // the coop below from 1 to 1 + 2 = 3, which raises the capacity from 6 to 8.
    ResearchMgr::Instance().UpgradeList()[1]->LevelUp(4);
    CoopMgr::Instance().CurCoopData()->LevelUp(2);
    RewardMgr::Instance().GetRewardData(RewardType::AutoCollect)->AddReward(180);
    RewardMgr::Instance().GetRewardData(RewardType::DoubleExp)->AddReward(90);
    nlohmann::json before = State();
    double played = TimeMgr::Instance().GameTotalTime();

    StartRun(engine::DateTime::FromCivil(2024, 3, 10, 18, 0, 0));
    nlohmann::json after = State();
    EXPECT_EQ(after, before);
    EXPECT_EQ(after["research"][1]["level"], 5);
    EXPECT_EQ(after["coopLevel"], 3);
    EXPECT_EQ(after["capacity"], 8);
    EXPECT_EQ(after["boosts"]["AutoCollect"], 180.0);
    EXPECT_EQ(TimeMgr::Instance().FirstLoginTime(),
              engine::DateTime::FromCivil(2024, 3, 10, 9, 30));
    // The clock is fixed and start-up frames last no time, so the first run also ended at 9:30.
    // The second run, at 18:00, must replace neither time.
    EXPECT_EQ(TimeMgr::Instance().LeaveGameTime(), engine::DateTime::FromCivil(2024, 3, 10, 9, 30));
    EXPECT_EQ(TimeMgr::Instance().GameTotalTime(), played);
}

}  // namespace
}  // namespace game
