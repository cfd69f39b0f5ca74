/*
 * Follows tasks from their table through counting, completion and claiming to the next task on
 * show. The fixture writes a task table, starts a run with rewards and tasks initialised, and
 * notes each exchange of a claimed task for a new one. Game events enter through AddTaskProgress,
 * which feeds the started tasks of that kind; TryComplete then pays the reward and fills the free
 * place. Restarting on the same store shows which states and counters are kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/Send.h"
#include "game/economy/ProgressTestSupport.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "platform/MemoryPreferenceStore.h"

namespace game {
namespace {

using testing::ScratchAssets;
using testing::TableRun;
using testing::TaskTable;

// TaskIDs differ from the row Index on purpose: storage and lookups go by TaskID.
const std::string kTable = TaskTable({
    {11, "Merge", 2, "OnlyTaskStart", 5, "Diamond"},
    {12, "CollectEgg", 10, "OnlyTaskStart", 60, "Diamond"},
    {13, "HatchChicken", 3, "OnlyTaskStart", 5, "Diamond"},
    {14, "CollectEgg", 5, "AnyTime", 7, "Diamond"},
    {15, "Merge", 4, "OnlyTaskStart", 3, "Diamond"},
});

// The members are destroyed in reverse order, so the run goes before the store and the assets it
// was built on.
class TaskMgrTest : public ::testing::Test {
  protected:
    // The table is written here and not in Start, so a derived fixture can supply its own and a
    // test can still overwrite it before the run reads it.
    explicit TaskMgrTest(const std::string& table = kTable) { assets.Write("task", table); }

    void Start() {
        run = std::make_unique<TableRun>(store, assets);
        RewardMgr::Instance().Init();
        TaskMgr::Instance().Init();
        // Registered after both Init calls, so swaps lists exchanges made during play and not the
        // choice made at start-up.
        Send::RegisterMsg(
            SendType::ChangeShowTask,
            {engine::CallbackId::Token(this), [this](const MsgPayload& p) {
                 TaskData* claimed = p.GetObject<TaskData>(0);
                 TaskData* next = p.GetObject<TaskData>(1);
                 // A null task is noted as 0, which no table here uses as a TaskID.
                 swaps.push_back({claimed ? claimed->TaskId() : 0, next ? next->TaskId() : 0});
             }});
    }
    void Restart() {
        // The old run must end first: assigning in Start would build the new one while the old
        // still existed. Ending it also brings the cached values to the store for the next run to
        // read.
        run.reset();
        swaps.clear();
        Start();
    }

    TaskMgr& mgr() { return TaskMgr::Instance(); }
    // EXPECT_NE does not stop the test, so an unknown id is reported and then dereferenced; pass
    // ids that are in the table.
    TaskData& Task(int id) {
        TaskData* task = mgr().FindTask(id);
        EXPECT_NE(task, nullptr) << id;
        return *task;
    }
    std::vector<int> Shown() {
        std::vector<int> ids;
        for (TaskData* t : mgr().ShowList()) ids.push_back(t->TaskId());
        return ids;
    }
    // Progress goes to a kind and not to one task. Claim(14) adds 5 to CollectEgg, so a started
    // task 12 moves on by 5 as well.
    void Claim(int id) {
        TaskData& task = Task(id);
        mgr().AddTaskProgress(task.GetTaskTarget(), task.TargetCount());
        // ASSERT returns from this helper only; the calling test carries on after a failure.
        ASSERT_EQ(task.GetTaskState(), TaskState::Complete) << id;
        ASSERT_TRUE(task.TryComplete()) << id;
    }

    platform::MemoryPreferenceStore store;
    ScratchAssets assets;
    std::unique_ptr<TableRun> run;
    std::vector<std::pair<int, int>> swaps;  // (claimed, new) of each ChangeShowTask
};

TEST_F(TaskMgrTest, StartUpShowsTheFirstThreeUnclaimedTasksAndStartsThem) {
    Start();
    EXPECT_EQ(Shown(), (std::vector<int>{11, 12, 13}));
    struct Case {
        int id;
        TaskState state;
        bool shown;
    };
    // OnlyTaskStart tasks start by being shown, so 15 waits behind the three places. Task 14 has
    // started without being on show, which makes the state and the show flag independent.
    const Case cases[] = {{11, TaskState::Start, true},
                          {12, TaskState::Start, true},
                          {13, TaskState::Start, true},
                          {14, TaskState::Start, false},  // AnyTime counts from the first start
                          {15, TaskState::NotStart, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Task(c.id).GetTaskState(), c.state) << c.id;
        EXPECT_EQ(Task(c.id).IsShow.Value(), c.shown) << c.id;
    }
    run.reset();  // quit: the cache reaches the store
    // A started task is stored as 1, and so is the flag of a task on show.
    EXPECT_EQ(store.GetInt("Task_id11", -1), 1);
    EXPECT_EQ(store.GetInt("taskShow_id13", -1), 1);
    EXPECT_FALSE(store.HasKey("Task_id15"));  // still at its default
}

TEST_F(TaskMgrTest, EventsCountOnlyForStartedTasksOfTheirKind) {
    Start();
    for (int i = 0; i < 3; ++i) mgr().AddTaskProgress(TaskTarget::CollectEgg, 1);
    mgr().AddTaskProgress(TaskTarget::Merge, 1);
    mgr().AddTaskProgress(TaskTarget::Worker, 1);  // nobody counts workers
    mgr().AddTaskProgress(TaskTarget::Null, 1);
    struct Case {
        int id;
        double num;
    };
    // The three eggs reach both 12 and 14. The single merge reaches 11 but not 15, which is of the
    // same kind and has not started.
    const Case cases[] = {{11, 1}, {12, 3}, {13, 0}, {14, 3}, {15, 0}};
    for (const Case& c : cases) EXPECT_EQ(Task(c.id).TaskNum.Value(), c.num) << c.id;
    EXPECT_EQ(Task(12).GetProgressDesc(), "3/10");
    EXPECT_FLOAT_EQ(Task(12).GetProgress(), 0.3f);
    EXPECT_EQ(Task(12).GetDesc(), "Do it 10 times");
}

TEST_F(TaskMgrTest, AnOvershootLeavesTheCounterAtTheTargetAndCompletes) {
    Start();
    std::vector<int> changed;
    Send::RegisterMsg(SendType::TaskStateChange,
                      {engine::CallbackId::Token(&changed), [&](const MsgPayload& p) {
                           changed.push_back(p.GetObject<TaskData>(0)->TaskId());
                       }});
    mgr().AddTaskProgress(TaskTarget::Merge, 5);
    EXPECT_EQ(Task(11).TaskNum.Value(), 2);
    EXPECT_EQ(Task(11).GetTaskState(), TaskState::Complete);
    // One message, although the event went 3 past the target of 2.
    EXPECT_EQ(changed, std::vector<int>{11});
    EXPECT_EQ(mgr().GetCompleteCount(), 1);
    mgr().AddTaskProgress(TaskTarget::Merge, 1);  // complete tasks count no more
    EXPECT_EQ(Task(11).TaskNum.Value(), 2);
    EXPECT_EQ(Task(15).TaskNum.Value(), 0);
}

TEST_F(TaskMgrTest, ClaimingPaysAndBringsOnTheNextUnshownTask) {
    Start();
    // The AnyTime task has counted eggs long before it comes on show.
    for (int i = 0; i < 5; ++i) mgr().AddTaskProgress(TaskTarget::CollectEgg, 1);
    // The eggs have put 14 at its target of 5 while 12 stands at 5 of 10; these two merges
    // complete 11.
    mgr().AddTaskProgress(TaskTarget::Merge, 2);
    RewardData* diamonds = RewardMgr::Instance().GetRewardData(RewardType::Diamond);
    ASSERT_NE(diamonds, nullptr);
    double before = diamonds->RewardValue();

    EXPECT_FALSE(Task(12).TryComplete());  // still counting: nothing happens
    EXPECT_EQ(Task(12).GetTaskState(), TaskState::Start);
    EXPECT_TRUE(Task(11).TryComplete());
    EXPECT_EQ(Task(11).GetTaskState(), TaskState::GetReward);
    // Compared with the total before the claim; 5 is the reward in the row of task 11.
    EXPECT_EQ(diamonds->RewardValue(), before + 5);
    // The new task joins at the end and the others move up, so the order on show is not that of
    // the freed places.
    EXPECT_EQ(Shown(), (std::vector<int>{12, 13, 14}));
    EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{11, 14}}));
    // Already complete when it appears, so it can be claimed without another event. With 11
    // claimed, it is the one task counted as complete below.
    EXPECT_EQ(Task(14).GetTaskState(), TaskState::Complete);
    EXPECT_EQ(mgr().GetCompleteCount(), 1);
    EXPECT_FALSE(Task(11).TryComplete());  // once only
    EXPECT_EQ(diamonds->RewardValue(), before + 5);
}

TEST_F(TaskMgrTest, AWaitingTaskStartsCountingOnlyOnceItIsOnShow) {
    Start();
    mgr().AddTaskProgress(TaskTarget::Merge, 1);
    // Adds 2 to a counter standing at 1, which stops at the target of 2. Task 15 is of the same
    // kind but still waiting, so these merges pass it by.
    Claim(11);
    Claim(14);
    EXPECT_EQ(Shown(), (std::vector<int>{12, 13, 15}));
    EXPECT_EQ(Task(15).GetTaskState(), TaskState::Start);
    EXPECT_EQ(Task(15).TaskNum.Value(), 0);  // the merges before did not count
    mgr().AddTaskProgress(TaskTarget::Merge, 1);
    EXPECT_EQ(Task(15).TaskNum.Value(), 1);
}

TEST_F(TaskMgrTest, ARestartShowsTheSameUnclaimedTasksWithTheirCounts) {
    Start();
    Claim(11);
    // Task 12 is on show and 14 has just taken the place of 11, so both stand at 3 when the run
    // ends.
    mgr().AddTaskProgress(TaskTarget::CollectEgg, 3);
    ASSERT_EQ(Shown(), (std::vector<int>{12, 13, 14}));
    Restart();
    EXPECT_EQ(Shown(), (std::vector<int>{12, 13, 14}));
    EXPECT_EQ(Task(11).GetTaskState(), TaskState::GetReward);
    EXPECT_EQ(Task(12).TaskNum.Value(), 3);
    EXPECT_EQ(Task(14).TaskNum.Value(), 3);
    EXPECT_TRUE(swaps.empty());
}

TEST_F(TaskMgrTest, BadStoredStatesAndRepeatedIdsFallBackWithALogLine) {
    // Replaces the fixture's table before the run reads it. Rows one and three share TaskID 11;
    // the first is kept, which the Merge target below confirms.
    store.SetInt("Task_id12", 9);
    assets.Write("task", TaskTable({{11, "Merge", 2, "OnlyTaskStart", 5, "Diamond"},
                                    {12, "Merge", 2, "OnlyTaskStart", 5, "Diamond"},
                                    {11, "CollectEgg", 2, "AnyTime", 5, "Diamond"}}));
    Start();
    EXPECT_EQ(mgr().taskDataList().size(), 2u);
    EXPECT_EQ(Task(11).GetTaskTarget(), TaskTarget::Merge);
    EXPECT_EQ(Task(12).GetTaskState(), TaskState::Start);  // read as not started, then shown
    EXPECT_TRUE(run->test.Logged("TaskID 11 is used by more than one row"));
    EXPECT_TRUE(run->test.Logged("stored state 9 under Task_id12"));
}

// Three tasks fill the three places on show, so none is waiting when one is claimed.
class ShortTaskTableTest : public TaskMgrTest {
  protected:
    ShortTaskTableTest()
        : TaskMgrTest(TaskTable({{1, "Merge", 1, "OnlyTaskStart", 5, "Diamond"},
                                 {2, "Merge", 1, "OnlyTaskStart", 5, "Diamond"},
                                 {3, "Merge", 1, "OnlyTaskStart", 5, "Diamond"}})) {}
};

TEST_F(ShortTaskTableTest, ClaimingWithNothingLeftShowsOneTaskLessAndSendsNoNewTask) {
    Start();
    // One merge completes all three tasks, so the middle one can be claimed and the gap it leaves
    // is seen to close.
    mgr().AddTaskProgress(TaskTarget::Merge, 1);
    ASSERT_TRUE(Task(2).TryComplete());
    EXPECT_EQ(Shown(), (std::vector<int>{1, 3}));
    // The 0 stands for the null sent where a new task would be.
    EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{2, 0}}));
}

}  // namespace
}  // namespace game
