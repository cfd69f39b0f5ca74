/*
 * Checks the three task entries from display through claim to replacement. Progress is fed into
 * TaskMgr, the window's entries are expected to follow it, and a tap on a finished entry's button
 * claims the reward. The claimed entry then slides out, takes the next task and slides back, or
 * stays hidden when no task is left. Since a claim changes both the manager's show list and the
 * entry's task, the tests fetch task pointers before claiming when they need the old one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskData.h"
#include "game/economy/TaskMgr.h"
#include "game/ui/MissionItem.h"
#include "game/ui/PopupTestSupport.h"
#include "game/ui/TaskWindow.h"
#include "game/ui/UiFormat.h"
#include "game/ui/WindowMgr.h"

namespace game {
namespace {

class TaskWindowTest : public testing::PopupTest {
  protected:
    void SetUp() override {
        PopupTest::SetUp();
        WindowMgr::Instance().OpenWindow<TaskWindow>();
        game.Seconds(0.5f);
        // The tests index entries 0 to 2 without further checks, so a different count has to stop
        // them here.
        ASSERT_EQ(Items().size(), 3u);
    }
    const std::vector<MissionItem*>& Items() { return TaskWindow::Instance()->missionItemList(); }
    engine::GameObject* Entry(size_t i) { return Items()[i]->gameObject(); }
    std::string TextAt(size_t i, const char* path) {
        return Entry(i)->Find(path)->GetComponent<engine::Text>()->text();
    }
    // The cover lies over the collect button while the task cannot be claimed; activeSelf reads
    // its own flag, whatever its parents' state.
    bool CoverShown(size_t i) { return Entry(i)->Find("BG/btnCollect/None")->activeSelf(); }
    float Fill(size_t i) {
        return Entry(i)->Find("BG/fillBg/fill")->GetComponent<engine::Image>()->fillAmount();
    }
    // Zero is the resting place and negative values lie to the left. The panel slides inside its
    // entry, so the neighbours need not move.
    float PanelX(size_t i) { return Items()[i]->panel()->anchoredPosition().x; }
    TaskMgr& Tasks() { return TaskMgr::Instance(); }
};

TEST_F(TaskWindowTest, EntriesShowTheTasksOnShowAndFollowTheirCounters) {
    const std::vector<TaskData*>& shown = Tasks().ShowList();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Items()[i]->taskData(), shown[i]);
        EXPECT_EQ(TextAt(i, "BG/txtTitle"), shown[i]->RefData().Tittle);
        EXPECT_EQ(TextAt(i, "BG/Text"), shown[i]->GetDesc());
        EXPECT_EQ(TextAt(i, "BG/btnCollect/txtCount"),
                  ui::RewardString(shown[i]->RefData().RewardType, shown[i]->RefData().Reward));
        EXPECT_TRUE(CoverShown(i));
    }
    // A task reaching its target while the window is open: bar full, cover gone at once.
    TaskData* first = shown[0];
    // Progress is reported by kind of target, not to one task. A single step must leave this task
    // unfinished, so its target count has to be above 1.
    Tasks().AddTaskProgress(first->GetTaskTarget(), 1);
    EXPECT_EQ(TextAt(0, "BG/fillBg/Text"), first->GetProgressDesc());
    EXPECT_TRUE(CoverShown(0));
    // Comes on top of the step above, so the counter overshoots: with a target of 10 it would be
    // given 11. The bar must still read exactly full.
    Tasks().AddTaskProgress(first->GetTaskTarget(), first->TargetCount());
    EXPECT_FLOAT_EQ(Fill(0), 1);
    EXPECT_FALSE(CoverShown(0));
    EXPECT_TRUE(CoverShown(1));
    // A task still counting cannot be claimed.
    Tap(Entry(1)->Find("BG/btnCollect"));
    EXPECT_EQ(shown[1]->GetTaskState(), TaskState::Start);
}

TEST_F(TaskWindowTest, AClaimPaysAndSlidesOnlyThatEntryOutAndBackWithTheNextTask) {
    TaskData* first = Tasks().ShowList()[0];
    // The wallet check at the end counts diamonds, so it depends on the first task in the table
    // paying them.
    ASSERT_EQ(first->RefData().RewardType, RewardType::Diamond);
    const int reward = first->RefData().Reward;
    Tasks().AddTaskProgress(first->GetTaskTarget(), first->TargetCount());
    const int before = Diamonds();

    Tap(Entry(0)->Find("BG/btnCollect"));
    EXPECT_EQ(first->GetTaskState(), TaskState::GetReward);
    // The replacement joins the end of the show list although it is displayed in entry 0, so after
    // a claim list positions no longer match entry positions.
    TaskData* next = Tasks().ShowList().back();
    EXPECT_NE(next, first);
    game.Seconds(0.25f);
    EXPECT_LT(PanelX(0), -100);  // on its way out
    EXPECT_FLOAT_EQ(PanelX(1), 0);
    EXPECT_FLOAT_EQ(PanelX(2), 0);
    game.Seconds(0.35f);
    // Out, swapped, and coming back in.
    EXPECT_EQ(Items()[0]->taskData(), next);
    EXPECT_EQ(TextAt(0, "BG/txtTitle"), next->RefData().Tittle);
    // Brings the time since the claim to about 1.2 s, enough for the slide back and for the
    // reward's one second.
    game.Seconds(0.6f);
    EXPECT_FLOAT_EQ(PanelX(0), 0);
    EXPECT_TRUE(Entry(0)->activeSelf());
    EXPECT_EQ(Diamonds(), before + reward);  // through the top bar, a second after the claim
}

// Coin rewards count seconds of earnings and boosts seconds of running: the button shows the
// coins and the length, and a claim pays exactly what it showed.
TEST_F(TaskWindowTest, EveryRewardTextIsWhatItsClaimPays) {
    SetEarnings(12.5);
    // SetUp opened the window before the earnings changed; opening it again lets the button text
    // be read at the new rate.
    WindowMgr::Instance().CloseWindow<TaskWindow>();
    WindowMgr::Instance().OpenWindow<TaskWindow>();
    game.Seconds(0.5f);
    TaskData* coinTask = Tasks().ShowList()[1];
    ASSERT_EQ(coinTask->RefData().RewardType, RewardType::Coin);
    ASSERT_EQ(coinTask->RefData().Reward, 60);
    // 60 seconds at 12.5 a second are 750 coins, and the claim below must pay the same amount.
    EXPECT_EQ(TextAt(1, "BG/btnCollect/txtCount"), "750");
    Tasks().AddTaskProgress(coinTask->GetTaskTarget(), coinTask->TargetCount());
    const double coinsBefore = Coins();
    Tap(Entry(1)->Find("BG/btnCollect"));
    game.Seconds(1.5f);
    EXPECT_DOUBLE_EQ(Coins() - coinsBefore, 750);

    // The coin task's place goes to the auto-collect task, a boost of two minutes.
    TaskData* boost = Items()[1]->taskData();
    ASSERT_NE(boost, nullptr);
    ASSERT_EQ(boost->RefData().RewardType, RewardType::AutoCollect);
    EXPECT_EQ(TextAt(1, "BG/btnCollect/txtCount"), "2 min");
    RewardData* autoCollect = RewardMgr::Instance().GetRewardData(RewardType::AutoCollect);
    const double secondsBefore = autoCollect->RewardValue();
    Tasks().AddTaskProgress(boost->GetTaskTarget(), boost->TargetCount());
    Tap(Entry(1)->Find("BG/btnCollect"));
    // The text "2 min" stands for 120 seconds. No time is run after the tap, as the boost must be
    // credited by the claim itself.
    EXPECT_NEAR(autoCollect->RewardValue() - secondsBefore, 120, 1);
}

TEST_F(TaskWindowTest, WhenTheTableIsExhaustedAClaimedEntryStaysHidden) {
    // A copy, unlike the references elsewhere, because the claim below shrinks the manager's list
    // to two.
    std::vector<TaskData*> shown = Tasks().ShowList();
    // Marks every task outside the three on show as already claimed, which leaves no successor for
    // entry 0.
    for (const auto& task : Tasks().taskDataList())
        if (task.get() != shown[0] && task.get() != shown[1] && task.get() != shown[2])
            task->SetTaskState(TaskState::GetReward);
    Tasks().AddTaskProgress(shown[0]->GetTaskTarget(), shown[0]->TargetCount());
    Tap(Entry(0)->Find("BG/btnCollect"));
    game.Seconds(1.5f);
    EXPECT_FALSE(Entry(0)->activeSelf());
    EXPECT_EQ(Items()[0]->taskData(), nullptr);
    EXPECT_TRUE(Entry(1)->activeSelf());
    EXPECT_EQ(Tasks().ShowList().size(), 2u);
}

}  // namespace
}  // namespace game
