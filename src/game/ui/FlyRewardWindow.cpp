/*
 * Offers one reward for watching an advert and grants it once the advert has been watched. Open
 * picks the reward type, its icon, text and amount; OnBtnCollect starts the advert, and SuccessAd
 * hands the stored amount to the reward's record and closes. The close button appears only after a
 * delay that starts anew with each opening.
 */
#include "game/ui/FlyRewardWindow.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdManager.h"
#include "game/core/TextFormat.h"
#include "game/core/TimerUpdate.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/UiFormat.h"

namespace game {

void FlyRewardWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    txtAdd_ = Util::GetChildControl<engine::Text>(root, "Root/BG/BG2/txtCount");
    goAutoCollect_ = Util::GetChild(root, "Root/BG/BG2/Image_autoCollect");
    goExp_ = Util::GetChild(root, "Root/BG/BG2/Image_speed");
    goCoin_ = Util::GetChild(root, "Root/BG/BG2/Image_coin");
    btnCollect_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnCollect");
    btnClose_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnClose");
    if (auto* b = btnCollect_.Get()) b->onClick.Add(this, &FlyRewardWindow::OnBtnCollect);
    if (auto* b = btnClose_.Get()) b->onClick.Add(this, &FlyRewardWindow::OnBtnClose);
}

// Stops a pending close-button timer from outliving the window.
void FlyRewardWindow::OnDestroy() {
    if (closeTimer_) closeTimer_->Cancel();
}

// The type is stored before the window opens, so the opening hooks already see the new one.
// Callers use this instead of opening through WindowMgr, which would leave the previous offer's
// icon and text.
void FlyRewardWindow::Open(RewardType type) {
    rewardType_ = type;
    WindowMgr::Instance().OpenWindow<FlyRewardWindow>();
    Util::SetActive(goAutoCollect_.Get(), type == RewardType::AutoCollect);
    Util::SetActive(goExp_.Get(), type == RewardType::DoubleExp);
    Util::SetActive(goCoin_.Get(), type == RewardType::Coin);
    switch (type) {
        case RewardType::AutoCollect:
            rewardCount_ = kBoostSeconds;
            ui::SetText(txtAdd_.Get(),
                        Utility::Text::Format("Auto egg collection\nfor {0}s", kBoostSeconds));
            break;
        case RewardType::DoubleExp:
            rewardCount_ = kBoostSeconds;
            ui::SetText(txtAdd_.Get(), Utility::Text::Format("Exp x2 for {0}s", kBoostSeconds));
            break;
        case RewardType::Coin:
            // The amount kept is a number of seconds, not coins; only the text turns it into
            // coins. At 20 coins a second it reads as 20 * 300 = 6000.
            rewardCount_ = kCoinSeconds;
            ui::SetText(txtAdd_.Get(),
                        "+" + ui::CoinString(GameMgr::Instance().GetEarnPerSec() * kCoinSeconds));
            break;
        default:
            engine::Log::Error("not add: " + std::string(ToString(type)));
            break;
    }
}

void FlyRewardWindow::OnPreOpen() {
    if (btnClose_) btnClose_->gameObject()->SetActive(false);
    // Without this, reopening within the delay would let the earlier timer show the button too
    // soon.
    if (closeTimer_) closeTimer_->Cancel();
    // The timer's callback holds only a Ref to the button, checked when it fires, so it needs
    // nothing from the window.
    engine::Ref<engine::Button> close = btnClose_;
    closeTimer_ = TimerUpdate::Instance().AddTimer(kCloseDelay, [close] {
        if (engine::Button* b = close.Get()) b->gameObject()->SetActive(true);
    });
}

void FlyRewardWindow::OnBtnCollect() {
    if (!ui::RewardAdReady()) MsgTipWindow::Show(MsgTipWindow::kAdNotReady);
    AdManager* ads = AdManager::InstanceOrNull();
    if (!ads) return;
    // The window may be gone when the advert ends, so the callback checks a Ref to it.
    engine::Ref<FlyRewardWindow> self(this);
    ads->ShowRewardAD(std::string(ToString(rewardType_)), [self] {
        if (FlyRewardWindow* w = self.Get()) w->SuccessAd();
    });
}

// Uses the type and amount set by the last Open. The window closes even when the type has no
// reward record.
void FlyRewardWindow::SuccessAd() {
    if (RewardData* data = RewardMgr::Instance().GetRewardData(rewardType_))
        data->AddReward(rewardCount_);
    OnBtnClose();
}

void FlyRewardWindow::OnBtnClose() {
    CloseWindow();
}

}  // namespace game
