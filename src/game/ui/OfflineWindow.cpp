/*
 * Works out the earnings for time spent away and offers them at one, two or three times their
 * value. TryOpen computes the amount, stores it through Offer and opens the window after a delay;
 * the three buttons then lead to Collect with their multiplier. While messages are registered, a
 * loaded advert or a changed diamond balance refreshes the button overlays. The amount in reward_
 * isn't cleared on payment, so what prevents a second payout is that each choice also closes the
 * window.
 */
#include "game/ui/OfflineWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdManager.h"
#include "game/ads/DataUpload.h"
#include "game/core/Send.h"
#include "game/core/TimerUpdate.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/economy/TimeMgr.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/UiFormat.h"
#include "game/ui/WindowAvailability.h"

namespace game {

double OfflineWindow::RewardFor(double awaySeconds, double earnPerSec) {
    // NaN fails this test too: an unreadable clock offers nothing.
    if (!(awaySeconds >= kMinAwaySeconds)) return 0;
    // Two hours away at 10 coins a second count as 3600 seconds and give about 3600 coins. An
    // absence of 120 seconds at 1 a second gives about 12, which is under the minimum of 20 and
    // becomes 0.
    double reward = (std::min(awaySeconds, kMaxAwaySeconds) * earnPerSec) * kEarnFactor;
    return reward < kMinReward ? 0 : reward;
}

void OfflineWindow::TryOpen() {
    if (!WindowAvailable("OfflineWindow")) return;
    TimeMgr* time = TimeMgr::InstanceOrNull();
    GameMgr* game = GameMgr::InstanceOrNull();
    if (!time || !game) return;
    double reward = RewardFor(time->GetOfflineSeconds(), game->GetEarnPerSec());
    if (reward <= 0) return;
    OfflineWindow* window = Instance();
    if (!window) return;
    // The amount is fixed now; the timer only opens the window, so earnings that change during the
    // delay don't alter the offer.
    window->Offer(reward);
    // An open window keeps its place and only shows the new amount.
    TimerUpdate::Instance().AddTimer(kOpenDelay,
                                     [] { WindowMgr::Instance().OpenWindow<OfflineWindow>(); });
}

void OfflineWindow::Offer(double reward) {
    reward_ = reward;
    ui::SetText(txtGet_.Get(), ui::CoinString(reward_));
    ui::SetText(txtAdGet_.Get(), ui::CoinString(reward_ * kAdTimes));
    ui::SetText(txtDiamondGet_.Get(), ui::CoinString(reward_ * kDiamondTimes));
}

void OfflineWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    btnCollect_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnAD");
    goNoneAd_ = Util::GetChild(root, "Root/BG/btnAD/btnCollectUnactive");
    btnDiamond_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnDiamond");
    goDiamondNone_ = Util::GetChild(root, "Root/BG/btnDiamond/btnCollectUnactive");
    btnClose_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnClose");
    txtGet_ = Util::GetChildControl<engine::Text>(root, "Root/BG/missionsBg/txtCount");
    txtAdGet_ = Util::GetChildControl<engine::Text>(root, "Root/BG/btnAD/txtCash");
    txtDiamondGet_ = Util::GetChildControl<engine::Text>(root, "Root/BG/btnDiamond/txtCash");
    txtDiamondPrice_ = Util::GetChildControl<engine::Text>(root, "Root/BG/btnDiamond/txtPrice");
    ui::SetText(txtDiamondPrice_.Get(), std::to_string(DiamondCount));
    if (auto* b = btnClose_.Get()) b->onClick.Add(this, &OfflineWindow::OnBtnClose);
    if (auto* b = btnCollect_.Get()) b->onClick.Add(this, &OfflineWindow::OnBtnCollect);
    if (auto* b = btnDiamond_.Get()) b->onClick.Add(this, &OfflineWindow::OnBtnDiamond);
}

void OfflineWindow::OnDestroy() {
    // True only between InitMsg and ClearMsg, so this acts just when the window is destroyed while
    // still listening. The manager may already be gone or reset by then, hence the checks before
    // its diamond counter is touched.
    if (!listening_) return;
    if (GameMgr* game = GameMgr::InstanceOrNull(); game && game->isInit())
        game->Diamond().RemoveListener(this, &OfflineWindow::OnDiamondChange);
}

void OfflineWindow::OnOpen() {
    RefreshAdBtn();
    DataUpload::DisplayRv("Offline");
}

void OfflineWindow::InitMsg() {
    Send::RegisterMsg(SendType::RewardAdLoad, this, &OfflineWindow::OnRewardAdLoad);
    // Diamonds earned while the offer is up unlock its diamond choice at once.
    GameMgr::Instance().Diamond().AddListener(this, &OfflineWindow::OnDiamondChange, false);
    listening_ = true;
}

void OfflineWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::RewardAdLoad, this, &OfflineWindow::OnRewardAdLoad);
    GameMgr::Instance().Diamond().RemoveListener(this, &OfflineWindow::OnDiamondChange);
    listening_ = false;
}

void OfflineWindow::OnRewardAdLoad(const MsgPayload&) {
    RefreshAdBtn();
}

void OfflineWindow::OnDiamondChange(const int&) {
    RefreshAdBtn();
}

void OfflineWindow::RefreshAdBtn() {
    Util::SetActive(goNoneAd_.Get(), !ui::RewardAdReady());
    // Exactly 30 diamonds are enough. The same result drives the overlay and the price colour, so
    // the two can't disagree.
    bool affordable = GameMgr::Instance().Diamond().Value() >= DiamondCount;
    Util::SetActive(goDiamondNone_.Get(), !affordable);
    ui::SetPriceColor(txtDiamondPrice_.Get(), affordable);
}

void OfflineWindow::OnBtnCollect() {
    AdManager* ads = AdManager::InstanceOrNull();
    if (!ads) return;
    // The advert ends at some later time, when the window may no longer exist, so the callback
    // holds a checked reference instead of the bare pointer.
    engine::Ref<OfflineWindow> self(this);
    ads->ShowRewardAD("Offline", [self] {
        if (OfflineWindow* w = self.Get()) w->Success();
    });
}

// The player may have closed the window or paid with diamonds before the advert reported success.
// Either way the offer has been paid, and the open check stops it from being paid again at double.
void OfflineWindow::Success() {
    if (!hasOpen()) return;  // collected plainly meanwhile
    Collect(kAdTimes);
    CloseWindow();
}

void OfflineWindow::OnBtnDiamond() {
    auto& diamond = GameMgr::Instance().Diamond();
    // Tested again at the click, since the overlay is only a display; this keeps the balance from
    // going below zero.
    if (diamond.Value() < DiamondCount) return;
    diamond.SetValue(diamond.Value() - DiamondCount);
    Collect(kDiamondTimes);
    CloseWindow();
}

// Dismissing the window still pays the plain amount, so closing never forfeits the offer itself.
void OfflineWindow::OnBtnClose() {
    CloseWindow();
    Collect(1);
}

void OfflineWindow::Collect(int times) {
    // An offer of 100 adds 100, 200 or 300 coins depending on the caller's multiplier.
    if (TopDataWindow* top = TopDataWindow::Instance()) top->AddCoinReward(reward_ * times);
}

}  // namespace game
