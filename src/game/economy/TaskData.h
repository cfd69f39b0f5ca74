#pragma once

#include <memory>
#include <string>

#include "engine/Callback.h"
#include "game/persistence/LocalBindValue.h"
#include "game/refdata/RefTask.h"
#include "game/refdata/TaskEnums.h"

namespace game {

// One task of the task table: its state and counter, both stored at every change.
class TaskData {
  public:
    static constexpr const char* TaskKey = "Task_id{0}";

    // The row must outlive the record (table rows live for the whole run).
    explicit TaskData(const RefTask& refData);
    TaskData(const TaskData&) = delete;
    TaskData& operator=(const TaskData&) = delete;

    const RefTask& RefData() const { return *refData_; }
    int TaskId() const { return refData_->TaskID; }
    game::TaskTarget GetTaskTarget() const { return refData_->TaskTarget; }
    game::TaskAddWay GetTaskAddWay() const { return refData_->TaskAddWay; }
    double TargetCount() const { return refData_->TargetCount; }

    game::TaskState GetTaskState() const { return taskState_; }
    // Stores the state, invokes OnTaskStateChange, then sends TaskStateChange with this task.
    void SetTaskState(game::TaskState state);

    // Counts value events of target while counting; reaching the target completes the task
    // with the counter at exactly the target.
    void TryAddCount(game::TaskTarget target, double value);
    // Claims the reward of a completed task; false (and nothing else) otherwise.
    bool TryComplete();

    // Counter over target (1 for a task with nothing to reach).
    float GetProgress() const;
    // "counter/target".
    std::string GetProgressDesc() const;
    // The description with the target filled in.
    std::string GetDesc() const;

    LocalBindDoubleValue TaskNum;  // the counter, "CurTaskNum_<id>"
    LocalBindBoolValue IsShow;     // has been on show, "taskShow_id<id>"
    engine::Callback<TaskData*> OnTaskStateChange;

  private:
    const RefTask* refData_;
    std::string taskKey_;
    game::TaskState taskState_;
};

}  // namespace game
