/*
 * Checks that GameStateMgr moves the current state to preState on a switch, and that a repeated or
 * unnamed state is logged as an error but still set. A GameTestWorld is built before the manager
 * is used, and its log supplies the counts.
 */
#include <gtest/gtest.h>

#include "game/GameTestWorld.h"
#include "game/core/GameStateMgr.h"

namespace game {
namespace {

TEST(GameStateMgrTest, SwitchKeepsThePreviousState) {
    testing::GameTestWorld w;
    auto& states = GameStateMgr::Instance();
    EXPECT_EQ(states.curState(), GameState::None);
    states.SwitchState(GameState::Main);
    states.SwitchState(GameState::Battle);
    EXPECT_EQ(states.curState(), GameState::Battle);
    EXPECT_EQ(states.preState(), GameState::Main);
    EXPECT_EQ(w.Errors(), 0);
}

TEST(GameStateMgrTest, SameStateIsAnErrorAndStillSwitches) {
    testing::GameTestWorld w;
    auto& states = GameStateMgr::Instance();
    states.SwitchState(GameState::Loading);
    states.SwitchState(GameState::Loading);
    EXPECT_EQ(w.Count(engine::LogLevel::Error, "The Same State, Please Check Code"), 1);
    // Had the second call been dropped, preState would still be None here.
    EXPECT_EQ(states.preState(), GameState::Loading);
    EXPECT_EQ(states.curState(), GameState::Loading);
}

TEST(GameStateMgrTest, UnnamedValueIsReportedByNumber) {
    testing::GameTestWorld w;
    // 7 has no name, so the log shows it as "Undefined:7".
    GameStateMgr::Instance().SwitchState(static_cast<GameState>(7));
    EXPECT_EQ(w.Count(engine::LogLevel::Error, "Undefined:7"), 1);
    EXPECT_EQ(static_cast<int>(GameStateMgr::Instance().curState()), 7);
}

}  // namespace
}  // namespace game
