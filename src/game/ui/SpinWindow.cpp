/*
 * Lays the prizes out round a wheel, turns it after a rewarded advert and pays the prize it stops
 * on. InitCtrl wraps each child of the wheel object in a SpinView, and LayoutWheel assigns the
 * prizes before each opening. A spin runs from OnBtnSpin through the advert to StartSpin, which
 * draws the prize before anything moves, and ends in OnSpinEnd, which pays it. The tween handle
 * doubles as the busy flag: while it is active, both buttons and a second StartSpin are ignored.
 */
#include "game/ui/SpinWindow.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdManager.h"
#include "game/ads/DataUpload.h"
#include "game/core/TextFormat.h"
#include "game/core/Util.h"
#include "game/economy/SpinInfo.h"
#include "game/economy/SpinMgr.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/UiFormat.h"

namespace game {

// --- one slot --------------------------------------------------------------------------------

SpinView::SpinView(engine::GameObject* slot) : go_(slot) {
    imgIcon_.Reset(Util::GetChildControl<engine::Image>(slot, "Image"));
    txtCount_.Reset(Util::GetChildControl<engine::Text>(slot, "Text"));
}

// Keeps the pointer without copying the prize, so the prize must outlive its use here. With null
// info or another reward type the slot is still turned and shown, but its icon and text stay as
// they were.
void SpinView::SetData(const SpinInfo* info, float angle) {
    spinInfo_ = info;
    angle_ = angle;
    engine::GameObject* slot = go_.Get();
    if (!slot) return;
    slot->transform().SetLocalEulerAngles(engine::Vec3(0, 0, angle));
    if (info) {
        switch (info->GetRewardType()) {
            case RewardType::Coin:
                ui::SetSprite(imgIcon_.Get(), "coin_02");
                ui::SetText(txtCount_.Get(), ui::CoinString(info->GetRewardValue()));
                break;
            case RewardType::Diamond:
                ui::SetSprite(imgIcon_.Get(), "diamond_11");
                ui::SetText(txtCount_.Get(), Utility::Text::Format("{0}", info->GetRewardValue()));
                break;
            default:
                break;
        }
    }
    slot->SetActive(true);
}

void SpinView::Clear() {
    Util::SetActive(go_.Get(), false);
}

// --- the wheel -------------------------------------------------------------------------------

void SpinWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    btnClose_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnClose");
    btnSpin_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnHire");
    spinParent_ = Util::GetChild(root, "Root/BG/spinBg");
    // The order of the children decides which slot gets which prize.
    if (engine::GameObject* wheel = spinParent_.Get())
        for (engine::GameObject* slot : wheel->children()) viewList_.emplace_back(slot);
}

void SpinWindow::OnPreOpen() {
    LayoutWheel();
}

void SpinWindow::OnOpen() {
    DataUpload::DisplayRv("Spin");
}

void SpinWindow::InitMsg() {
    if (auto* b = btnClose_.Get()) b->onClick.Add(this, &SpinWindow::OnBtnClose);
    if (auto* b = btnSpin_.Get()) b->onClick.Add(this, &SpinWindow::OnBtnSpin);
}

void SpinWindow::ClearMsg() {
    if (auto* b = btnClose_.Get()) b->onClick.Remove(this, &SpinWindow::OnBtnClose);
    if (auto* b = btnSpin_.Get()) b->onClick.Remove(this, &SpinWindow::OnBtnSpin);
}

// Prizes are spread evenly, each slot one step further in the negative direction: with 8 prizes
// the step is -45 degrees and slot 2 sits at -90. The division is reached only for i < n, so an
// empty list just hides the slots.
void SpinWindow::LayoutWheel() {
    const std::vector<SpinInfo>& prizes = SpinMgr::Instance().spinList();
    size_t n = prizes.size();
    for (size_t i = 0; i < viewList_.size(); ++i) {
        if (i < n)
            viewList_[i].SetData(&prizes[i],
                                 (-360.0f / static_cast<float>(n)) * static_cast<float>(i));
        else
            viewList_[i].Clear();
    }
}

void SpinWindow::OnBtnSpin() {
    if (spinning()) return;
    if (!ui::RewardAdReady()) {
        MsgTipWindow::Show(MsgTipWindow::kAdNotReady);
        return;
    }
    // The advert may finish after the window is gone, so the callback holds a Ref and does nothing
    // once it is empty.
    engine::Ref<SpinWindow> self(this);
    AdManager::Instance().ShowRewardAD("Spin", [self] {
        if (SpinWindow* w = self.Get()) w->StartSpin();
    });
}

void SpinWindow::StartSpin() {
    if (spinning()) return;  // one turn at a time, whatever the adverts do
    int index = SpinMgr::Instance().GetSpinIndex();
    engine::Log::Info("spin index: " + std::to_string(index));
    spinIndex_ = index;
    // The angle of the slot showing the drawn prize; it stays 0 if no slot carries that index.
    float a = 0;
    for (const SpinView& view : viewList_)
        if (view.spinInfo() && view.spinInfo()->Index() == index) a = view.angle();
    engine::GameObject* wheel = spinParent_.Get();
    // With no wheel to turn, the prize is paid at once.
    if (!wheel) {
        OnSpinEnd(index);
        return;
    }
    engine::Transform& t = wheel->transform();
    float z = t.localEulerAngles().z;
    engine::Ref<SpinWindow> self(this);
    // The turn is relative, so the current angle z is taken off first and the wheel ends at -a
    // plus whole turns. For a slot at -90 with the wheel at 0 it turns 90 + 1080 = 1170 degrees,
    // stopping at 90, which brings the slot upright. If the wheel already stood at 90, the turn
    // would be exactly 1080.
    tweener_ = engine::TweenLocalRotateBy(t, engine::Vec3(0, 0, -a - z + kWholeTurns), kSpinTime)
                   .OnComplete([self, index] {
                       if (SpinWindow* w = self.Get()) w->OnSpinEnd(index);
                   });
}

// Dropping the tween handle frees the buttons again before the reward is given. An index without a
// prize pays nothing.
void SpinWindow::OnSpinEnd(int index) {
    tweener_ = engine::Tween();
    if (const SpinInfo* info = SpinMgr::Instance().GetSpinInfo(index)) info->GetReward();
}

void SpinWindow::OnBtnClose() {
    if (spinning()) return;
    CloseWindow();
}

}  // namespace game
