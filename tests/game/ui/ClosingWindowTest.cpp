/*
 * Checks that a window which is closing but still on screen ignores presses, so that nothing is
 * paid out twice or behind the player's back. Each test prepares a reward, starts the closing,
 * presses the claim button during the animation and then looks at the balance. The presses must
 * fall between the start of the closing and the moment the object disappears, which UntilClosing
 * arranges.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskData.h"
#include "game/economy/TaskMgr.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/MissionItem.h"
#include "game/ui/PopupTestSupport.h"
#include "game/ui/TaskWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {
namespace {

// A window that has begun to close takes no presses, whichever window it is.
class ClosingWindowTest : public testing::PopupTest {
  protected:
    // Frames until the window has begun to close (at most limit seconds).
    void UntilClosing(BaseWindow* window, float limit = 3) {
        // At 30 frames per second the default limit of 3 allows 90 frames. Stepping one frame at a
        // time stops at the first frame of the closing, while the object is still active.
        for (int i = 0; i < limit * 30 && window->hasOpen(); ++i) game.Frames(1);
        ASSERT_FALSE(window->hasOpen());
        ASSERT_TRUE(window->gameObject()->activeInHierarchy()) << "already gone";
    }
};

TEST_F(ClosingWindowTest, AClaimOnTheClosingTaskWindowWaitsForItsReturn) {
    WindowMgr::Instance().OpenWindow<TaskWindow>();
    game.Seconds(0.5f);
    TaskWindow* window = TaskWindow::Instance();
    TaskMgr& tasks = TaskMgr::Instance();
    TaskData* task = tasks.ShowList()[0];
    // Adding the full target count at once completes the task, so its reward is ready to claim.
    tasks.AddTaskProgress(task->GetTaskTarget(), task->TargetCount());
    engine::GameObject* claim = window->missionItemList()[0]->gameObject()->Find("BG/btnCollect");
    const int diamonds = Diamonds();

    Tap(window, "Root/BG/btnClose");
    UntilClosing(window);
    Tap(claim);
    game.Seconds(1.5f);
    EXPECT_EQ(task->GetTaskState(), TaskState::Complete);
    EXPECT_EQ(Diamonds(), diamonds);

    // Claimed once the window is back: paid, and the entry moves on to the next task.
    WindowMgr::Instance().OpenWindow<TaskWindow>();
    game.Seconds(0.5f);
    Tap(claim);
    game.Seconds(1.5f);
    EXPECT_EQ(task->GetTaskState(), TaskState::GetReward);
    EXPECT_EQ(Diamonds(), diamonds + task->RefData().Reward);
    // The list entry is the same object as before, but it must now show another task.
    EXPECT_NE(window->missionItemList()[0]->taskData(), task);
}

TEST_F(ClosingWindowTest, ClaimPressedAgainOnTheClosingBonusWindowPaysOnce) {
    game.ads.SetMode(platform::SimulatedAdNetwork::Mode::Auto);
    WaitForAdverts();
    FlyRewardWindow* window = FlyRewardWindow::Instance();
    window->Open(RewardType::DoubleExp);
    game.Seconds(0.5f);
    engine::GameObject* claim = window->gameObject()->Find("Root/BG/btnCollect");
    Tap(claim);
    UntilClosing(window);
    Tap(claim);
    game.Seconds(2);
    RewardData* boost = RewardMgr::Instance().GetRewardData(RewardType::DoubleExp);
    // One claim gives 180 seconds, and a little has run off by now. A second payment would lift
    // the value above 180.
    EXPECT_GT(boost->RewardValue(), 170);
    EXPECT_LE(boost->RewardValue(), 180);
}

}  // namespace
}  // namespace game
