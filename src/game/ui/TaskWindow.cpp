/*
 * Shows one pooled entry per task on show and swaps an entry's task when its reward is claimed.
 * The entries are built in InitCtrl and kept across closing and reopening. Between InitMsg and
 * ClearMsg the window listens for ChangeShowTask, which names the claimed task and its successor.
 */
#include "game/ui/TaskWindow.h"

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/economy/TaskData.h"
#include "game/economy/TaskMgr.h"
#include "game/ui/MissionItem.h"

namespace game {

void TaskWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    tranRoot_ = Util::GetChild(root, "Root/BG/missions");
    btnClose_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnClose");
    if (auto* b = btnClose_.Get()) b->onClick.Add(this, &TaskWindow::OnBtnClose);
    AddMission();
}

// Existing entries are cleared first, so calling this again does not double the list.
void TaskWindow::AddMission() {
    if (!missionItemList_.empty()) ClearMission();
    ObjectPool& pool = ObjectPool::Instance();
    for (TaskData* task : TaskMgr::Instance().ShowList()) {
        engine::GameObject* o = pool.Get(kItemPath, kItemName, tranRoot_.Get(), true);
        // If the pool can't supply an entry, the remaining tasks get none either.
        if (!o) break;
        MissionItem* item = Util::AddMissingComponent<MissionItem>(o);
        // A pooled object may still sit where its last use left it.
        o->transform().SetLocalPosition(engine::Vec3(0));
        item->Init();
        item->SetData(task);
        missionItemList_.push_back(item);
    }
}

void TaskWindow::ClearMission() {
    for (MissionItem* item : missionItemList_) item->Clear();
    missionItemList_.clear();
}

void TaskWindow::InitMsg() {
    // The entries outlive a closing, so their rewards are brought up to date each time the window
    // starts listening.
    for (MissionItem* item : missionItemList_) item->RefreshReward();
    Send::RegisterMsg(SendType::ChangeShowTask, this, &TaskWindow::OnChangeShowTask);
}

void TaskWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::ChangeShowTask, this, &TaskWindow::OnChangeShowTask);
}

void TaskWindow::OnChangeShowTask(const MsgPayload& payload) {
    TaskData* claimed = payload.GetObject<TaskData>(0);
    TaskData* next = payload.GetObject<TaskData>(1);
    if (!claimed) return;
    for (MissionItem* item : missionItemList_) {
        if (item->taskData() != claimed) continue;
        engine::Ref<MissionItem> entry(item);
        // The new task is set only once the old one has slid out, so the text does not change in
        // view. The Ref covers an entry destroyed during the slide. When there is no next task,
        // the entry stays out.
        item->Show(false, true, [entry, next] {
            MissionItem* e = entry.Get();
            if (!e) return;
            e->SetData(next);
            if (next) e->Show(true, true);
        });
    }
}

void TaskWindow::OnBtnClose() {
    CloseWindow();
}

}  // namespace game
