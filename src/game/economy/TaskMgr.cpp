/*
 * Owns the task records, passes progress events to those that are counting, and keeps the list on
 * show filled. Init builds the records first and then fills showList_; after that, a task's state
 * callback replaces it once its reward is claimed. showList_ holds plain pointers to records owned
 * by taskDataList_, so a record must not be removed while it is listed.
 */
#include "game/economy/TaskMgr.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/Send.h"
#include "game/refdata/RefDataMgr.h"

namespace game {

namespace {
// Puts a task on show: a task that waited for its turn starts counting now.
void PutOnShow(TaskData& task) {
    // SetTaskState calls back into OnTaskStateChange, which returns at once for Start, so showing
    // a task does not trigger another replacement.
    if (task.GetTaskState() == TaskState::NotStart) task.SetTaskState(TaskState::Start);
    task.IsShow.SetValue(true);
}
}  // namespace

void TaskMgr::Init() {
    if (inited_) {
        engine::Log::Warning("TaskMgr: Init called again; keeping the tasks");
        return;
    }
    inited_ = true;
    const auto& table = engine::World::Current().Service<RefDataMgr>().Tasks();
    std::set<int> ids;
    for (const RefTask& row : table.Rows()) {
        // Two rows with one TaskID would share their stored state.
        if (!ids.insert(row.TaskID).second) {
            engine::Log::Error("TaskMgr: TaskID " + std::to_string(row.TaskID) +
                               " is used by more than one row; the row of Index " +
                               std::to_string(row.Index) + " is left out");
            continue;
        }
        auto task = std::make_unique<TaskData>(row);
        task->OnTaskStateChange.Add(this, &TaskMgr::OnTaskStateChange);
        taskDataList_.push_back(std::move(task));
    }
    if (taskDataList_.empty()) engine::Log::Warning("TaskMgr: the task table is empty");
    GetShowTask(showList_, kShowCount);
}

void TaskMgr::AddTaskProgress(TaskTarget target, double count) {
    for (const auto& task : taskDataList_)
        if (task->GetTaskState() == TaskState::Start && task->GetTaskTarget() == target)
            task->TryAddCount(target, count);
}

void TaskMgr::GetShowTask(std::vector<TaskData*>& list, int count) {
    list.clear();
    for (const auto& task : taskDataList_) {
        if (static_cast<int>(list.size()) >= count) break;
        // Only claimed tasks are passed over; a completed one keeps its place until claimed. With
        // task 1 claimed and a count of 3, the list becomes 2, 3, 4.
        if (task->GetTaskState() == TaskState::GetReward) continue;
        list.push_back(task.get());
        PutOnShow(*task);
    }
}

int TaskMgr::GetCompleteCount() const {
    return static_cast<int>(std::count_if(showList_.begin(), showList_.end(), [](TaskData* t) {
        return t->GetTaskState() == TaskState::Complete;
    }));
}

TaskData* TaskMgr::FindTask(int taskId) const {
    for (const auto& task : taskDataList_)
        if (task->TaskId() == taskId) return task.get();
    return nullptr;
}

void TaskMgr::OnTaskStateChange(TaskData* task) {
    if (task->GetTaskState() != TaskState::GetReward) return;
    auto it = std::find(showList_.begin(), showList_.end(), task);
    // A claimed task that was not on show frees no place, so nothing is replaced or announced.
    if (it == showList_.end()) return;
    showList_.erase(it);
    TaskData* next = nullptr;
    for (const auto& candidate : taskDataList_) {
        // IsShow rules out the tasks still on show. With 1, 2, 3 listed and 2 claimed, 4 is
        // appended and the list reads 1, 3, 4.
        if (candidate->GetTaskState() != TaskState::GetReward && !candidate->IsShow.Value()) {
            next = candidate.get();
            break;
        }
    }
    if (next) {
        // Listed before PutOnShow, so listeners to its state change already find it in showList_.
        showList_.push_back(next);
        PutOnShow(*next);
    }
    // Sent even when no task is left to move up; next is then null and the list is one shorter.
    Send::SendMsg(SendType::ChangeShowTask, task, next);
}

}  // namespace game
