/*
 * Carries one task from NotStart through Start and Complete to GetReward, storing its state and
 * counter on the way. TryAddCount leads from Start to Complete, and TryComplete leads on to
 * GetReward and pays through the matching RewardMgr record. Later state changes go through
 * SetTaskState, while the constructor loads the stored state without notifying.
 */
#include "game/economy/TaskData.h"

#include <string>

#include "engine/Log.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/economy/RewardMgr.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {

namespace {
TaskState DefaultState(const RefTask& row) {
    // AnyTime tasks count from the first start, shown or not.
    return row.TaskAddWay == TaskAddWay::AnyTime ? TaskState::Start : TaskState::NotStart;
}

TaskState LoadState(const std::string& key, const RefTask& row) {
    TaskState def = DefaultState(row);
    int stored = LocalDataBuffer::GetInt(key, static_cast<int>(def));
    TaskState state = static_cast<TaskState>(stored);
    // A stored number that names no state would fail every state check and leave the task stuck,
    // so the default replaces it in memory.
    if (ToString(state).empty()) {
        engine::Log::Warning("TaskData: stored state " + std::to_string(stored) + " under " + key +
                             " is not a task state; using " + std::string(ToString(def)));
        return def;
    }
    return state;
}
}  // namespace

// Members are initialised in the order the class declares them; taskKey_ has to stay ahead of
// taskState_, since LoadState reads it.
TaskData::TaskData(const RefTask& refData)
    : TaskNum("CurTaskNum_" + std::to_string(refData.TaskID), 0),
      IsShow(Utility::Text::Format("taskShow_id{0}", refData.TaskID), false),
      refData_(&refData),
      taskKey_(Utility::Text::Format(TaskKey, refData.TaskID)),
      taskState_(LoadState(taskKey_, refData)) {}

void TaskData::SetTaskState(TaskState state) {
    taskState_ = state;
    LocalDataBuffer::SetInt(taskKey_, static_cast<int>(state));
    OnTaskStateChange.Invoke(this);
    Send::SendMsg(SendType::TaskStateChange, this);
}

void TaskData::TryAddCount(TaskTarget target, double value) {
    if (target != GetTaskTarget() || taskState_ != TaskState::Start) return;
    TaskNum.SetValue(TaskNum.Value() + value);
    if (TaskNum.Value() >= TargetCount()) {
        // Overshoot is dropped before the state changes: at 9 of 10, adding 5 gives 14, then 10,
        // and listeners see the full counter.
        TaskNum.SetValue(TargetCount());
        SetTaskState(TaskState::Complete);
    }
}

bool TaskData::TryComplete() {
    if (taskState_ != TaskState::Complete) return false;
    // The state moves on before the payout, so a listener that calls back in cannot claim the task
    // twice.
    SetTaskState(TaskState::GetReward);
    if (RewardData* reward = RewardMgr::Instance().GetRewardData(refData_->RewardType))
        reward->AddReward(refData_->Reward);
    else
        engine::Log::Error("TaskData: task " + std::to_string(TaskId()) + " pays " +
                           std::string(ToString(refData_->RewardType)) +
                           ", which has no reward record; nothing paid");
    return true;
}

float TaskData::GetProgress() const {
    // Also catches a negative or NaN target, so the division below has a positive divisor.
    if (!(TargetCount() > 0)) return 1.0f;
    return static_cast<float>(TaskNum.Value() / TargetCount());
}

std::string TaskData::GetProgressDesc() const {
    return Utility::Text::Format("{0}/{1}", TaskNum.Value(), TargetCount());
}

std::string TaskData::GetDesc() const {
    return Utility::Text::Format(refData_->Desc.c_str(), TargetCount());
}

}  // namespace game
