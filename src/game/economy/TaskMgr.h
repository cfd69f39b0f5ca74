#pragma once

#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/economy/TaskData.h"

namespace game {

// The tasks of the task table: every task's state and counter, and the three on show. A task
// whose reward is claimed gives its place to the next one in table order.
//
//     TaskMgr::Instance().AddTaskProgress(TaskTarget::CollectEgg, 1);
class TaskMgr : public Singleton<TaskMgr> {
  public:
    static constexpr int kShowCount = 3;

    // One record per table row, in table order, then the tasks on show. Runs once; a second
    // call only logs.
    void Init();
    // Nothing to do each frame; the frame loop does not call it.
    void Tick() {}
    bool inited() const { return inited_; }

    // Reports count events of a kind to every counting task of that kind, in table order.
    void AddTaskProgress(TaskTarget target, double count);
    // Fills list with the first count tasks not yet claimed, putting each on show.
    void GetShowTask(std::vector<TaskData*>& list, int count);
    // Tasks on show waiting for their reward to be claimed.
    int GetCompleteCount() const;

    const std::vector<std::unique_ptr<TaskData>>& taskDataList() const { return taskDataList_; }
    const std::vector<TaskData*>& ShowList() const { return showList_; }
    // The task with that TaskID, or null.
    TaskData* FindTask(int taskId) const;

  private:
    // Replaces a claimed task on show and sends ChangeShowTask (claimed, new or null).
    void OnTaskStateChange(TaskData* task);

    std::vector<std::unique_ptr<TaskData>> taskDataList_;
    std::vector<TaskData*> showList_;
    bool inited_ = false;
};

}  // namespace game
