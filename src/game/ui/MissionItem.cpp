/*
 * Binds one task record to one row of controls and keeps the two in step. SetData drops the
 * previous task, subscribes to the new one's state and counter, then fills in the texts, reward
 * and icon; from there the two callbacks update the overlay and the progress bar. Init has to run
 * before SetData, since the control references are looked up there. The task is held as a plain
 * pointer, so Clear must detach both listeners before the entry moves on. Show only moves the
 * panel and doesn't touch the task.
 */
#include "game/ui/MissionItem.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Util.h"
#include "game/economy/TaskData.h"
#include "game/economy/TaskMgr.h"
#include "game/ui/UiFormat.h"

namespace game {

namespace {
// The icon beside the reward amount.
const char* RewardSprite(RewardType type) {
    // Reward types without a picture give null, which SetData takes as the sign to hide the icon.
    switch (type) {
        case RewardType::Diamond:
            return "diamond_11";
        case RewardType::Coin:
            return "coin_02";
        case RewardType::AutoCollect:
            return "icon_auto_collect";
        case RewardType::DoubleExp:
            return "icon_exp_x2";
        default:
            return nullptr;
    }
}
}  // namespace

void MissionItem::Init() {
    // A second pass would add the click handler to the button again.
    if (hasInit_) return;
    hasInit_ = true;
    engine::GameObject* root = gameObject();
    rectTran_ = Util::GetChildControl<engine::RectTransform>(root, "BG");
    txtTittle_ = Util::GetChildControl<engine::Text>(root, "BG/txtTitle");
    txtContent_ = Util::GetChildControl<engine::Text>(root, "BG/Text");
    imgFill_ = Util::GetChildControl<engine::Image>(root, "BG/fillBg/fill");
    txtProgress_ = Util::GetChildControl<engine::Text>(root, "BG/fillBg/Text");
    btnCollect_ = Util::GetChildControl<engine::Button>(root, "BG/btnCollect");
    txtRewardCount_ = Util::GetChildControl<engine::Text>(root, "BG/btnCollect/txtCount");
    imgRewardIcon_ = Util::GetChildControl<engine::Image>(root, "BG/btnCollect/icon");
    goNone_ = Util::GetChild(root, "BG/btnCollect/None");
    if (auto* b = btnCollect_.Get()) b->onClick.Add(this, &MissionItem::OnBtnCollect);
}

void MissionItem::OnDestroy() {
    // The tasks belong to the task manager, which outlives the scene's objects.
    if (TaskMgr::InstanceOrNull()) Clear();
    taskData_ = nullptr;
}

void MissionItem::SetData(TaskData* data) {
    Clear();
    gameObject()->SetActive(data != nullptr);
    if (!data) return;
    // Set before the listeners go on, because OnTaskNumChange returns early while no task is held.
    taskData_ = data;
    data->OnTaskStateChange.Add(this, &MissionItem::OnTaskStateChange);
    data->TaskNum.AddListener(this, &MissionItem::OnTaskNumChange, true);
    OnTaskStateChange(data);
    const RefTask& row = data->RefData();
    ui::SetText(txtTittle_.Get(), row.Tittle);
    ui::SetText(txtContent_.Get(), data->GetDesc());
    RefreshReward();
    if (engine::Image* icon = imgRewardIcon_.Get()) {
        const char* sprite = RewardSprite(row.RewardType);
        icon->gameObject()->SetActive(sprite != nullptr);
        if (sprite) icon->SetSprite(sprite);
    }
}

void MissionItem::RefreshReward() {
    if (!taskData_) return;
    const RefTask& row = taskData_->RefData();
    ui::SetText(txtRewardCount_.Get(), ui::RewardString(row.RewardType, row.Reward));
}

void MissionItem::Clear() {
    // Makes repeated calls harmless: the first one nulls the pointer, and SetData and OnDestroy
    // can both call this without checking.
    if (!taskData_) return;
    taskData_->TaskNum.RemoveListener(this, &MissionItem::OnTaskNumChange);
    taskData_->OnTaskStateChange.Remove(this, &MissionItem::OnTaskStateChange);
    taskData_ = nullptr;
}

void MissionItem::OnTaskStateChange(TaskData* task) {
    if (!task) return;
    Util::SetActive(goNone_.Get(), task->GetTaskState() == TaskState::Start);
}

void MissionItem::OnTaskNumChange(const double&) {
    if (!taskData_) return;
    ui::SetFill(imgFill_.Get(), taskData_->GetProgress());
    ui::SetText(txtProgress_.Get(), taskData_->GetProgressDesc());
}

void MissionItem::OnBtnCollect() {
    if (taskData_) taskData_->TryComplete();
}

void MissionItem::Show(bool show, bool anim, std::function<void()> onComplete) {
    engine::RectTransform* panel = rectTran_.Get();
    // Stops a slide still running before the position is written; two tweens would otherwise both
    // drive the same x.
    slide_.Kill(false);
    if (!panel) {
        // A missing panel still reports completion, so a caller that chains its next step on the
        // callback isn't left waiting.
        if (onComplete) onComplete();
        return;
    }
    float y = panel->anchoredPosition().y;
    if (!anim) {
        panel->SetAnchoredPosition({show ? 0.0f : kSlideX, y});
        if (onComplete) onComplete();
        return;
    }
    // The start is set outright, so a slide that cuts off another begins at its own end point and
    // not where the panel was. Showing runs x from -600 to 0 in half a second, hiding from 0 to
    // -600; y is kept.
    panel->SetAnchoredPosition({show ? kSlideX : 0.0f, y});
    slide_ = engine::TweenAnchorPosX(*panel, show ? 0.0f : kSlideX, kSlideTime);
    if (onComplete) slide_.OnComplete(std::move(onComplete));
}

}  // namespace game
