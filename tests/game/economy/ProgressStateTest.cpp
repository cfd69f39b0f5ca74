/*
 * Checks the guide and task progress that WriteProgressState reports, and that start-up prepares
 * the guide, task, spin and rating managers. The first test uses a bare world without any Init;
 * the others run the full start-up with the shipped tables. The restart test compares whole
 * reports taken on both sides of a second StartRun over the same store.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/economy/EconomyTestWorld.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/ProgressState.h"
#include "game/economy/RateMgr.h"
#include "game/economy/SpinMgr.h"
#include "game/economy/TaskMgr.h"

namespace game {
namespace {

using testing::GameRunTest;

nlohmann::json Report() {
    nlohmann::json state = nlohmann::json::object();
    WriteProgressState(state);
    return state;
}

TEST(ProgressStateBeforeStartTest, ReportsEmptyKeysBeforeTheManagersStart) {
    testing::GameTestWorld w;
    nlohmann::json state = Report();
    EXPECT_EQ(state["guide"], nlohmann::json::object());
    EXPECT_EQ(state["tasks"]["shown"], nlohmann::json::array());
    EXPECT_EQ(state["tasks"]["all"], nlohmann::json::array());
}

class ProgressStartUpTest : public GameRunTest {};

TEST_F(ProgressStartUpTest, StartUpBringsUpTheGuideTasksSpinAndRatingFromTheShippedTables) {
    StartRun(engine::DateTime::FromCivil(2024, 6, 1, 10, 0, 0));
    EXPECT_TRUE(GuideMgr::Instance().inited());
    EXPECT_TRUE(TaskMgr::Instance().inited());
    EXPECT_EQ(SpinMgr::Instance().spinList().size(), 8u);
    EXPECT_EQ(SpinMgr::Instance().totalWeight(), 100);
    // The rating manager takes its opening time from the clock, which StartRun fixed before
    // start-up.
    EXPECT_EQ(RateMgr::Instance().openTime(), engine::DateTime::FromCivil(2024, 6, 1, 10, 0, 0));

    nlohmann::json state = Report();
    EXPECT_EQ(state["guide"].size(), 13u);
    EXPECT_EQ(state["guide"]["Merge"], "NotStart");
    EXPECT_EQ(state["tasks"]["shown"], nlohmann::json({1, 2, 3}));
    ASSERT_EQ(state["tasks"]["all"].size(), 45u);
    EXPECT_EQ(state["tasks"]["all"][0],
              nlohmann::json({{"id", 1}, {"state", "Start"}, {"num", 0}}));
    EXPECT_EQ(state["tasks"]["all"][3]["state"], "Start");     // an AnyTime task
    EXPECT_EQ(state["tasks"]["all"][4]["state"], "NotStart");  // waits for its turn
}

TEST_F(ProgressStartUpTest, ARestartRestoresGuideAndTaskProgress) {
    StartRun();
    GuideMgr::Instance().GetGuideData(GuideId::Merge)->CompleteEnforce();
    GuideMgr::Instance().GetGuideData(GuideId::CollectEgg)->TryStartGuide();
    TaskMgr::Instance().AddTaskProgress(TaskTarget::Merge, 2);  // task 1 done
    // Completing is a separate step after the progress reaches its target. It takes task 1 off the
    // shown list, and task 4 moves up: 1, 2, 3 becomes 2, 3, 4.
    ASSERT_TRUE(TaskMgr::Instance().FindTask(1)->TryComplete());
    TaskMgr::Instance().AddTaskProgress(TaskTarget::CollectEgg, 4);
    nlohmann::json before = Report();

    StartRun();
    nlohmann::json after = Report();
    EXPECT_EQ(after["guide"]["Merge"], "Completed");
    EXPECT_EQ(after["guide"]["CollectEgg"], "NotStart");  // it was running, not finished
    // A running step is the one thing a restart resets. With that entry adjusted, the reports must
    // match in full, task progress included.
    before["guide"]["CollectEgg"] = "NotStart";
    EXPECT_EQ(after, before);
    EXPECT_EQ(after["tasks"]["shown"], nlohmann::json({2, 3, 4}));
}

}  // namespace
}  // namespace game
