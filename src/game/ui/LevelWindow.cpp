/*
 * Pays the level-up reward, once for closing the window or multiplied by RewardTimes for watching
 * an advert. OnPreOpen and OnOpen work out reward_, and both buttons end in Collect, which pays
 * through TopDataWindow. When the window has closed, OnClose schedules the rating prompt and
 * starts a tutorial step, depending on the level.
 */
#include "game/ui/LevelWindow.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdManager.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/core/TimerUpdate.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/RateMgr.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/UiFormat.h"

namespace game {

void LevelWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    btnCollect_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnAD");
    goNoneAd_ = Util::GetChild(root, "Root/BG/btnAD/btnCollectUnactive");
    txtAdGet_ = Util::GetChildControl<engine::Text>(root, "Root/BG/btnAD/txtCash");
    txtRewardTime_ = Util::GetChildControl<engine::Text>(root, "Root/BG/btnAD/txt");
    btnClose_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnClose");
    txtGet_ = Util::GetChildControl<engine::Text>(root, "Root/BG/missionsBg/txtCount");
    txtLevel_ = Util::GetChildControl<engine::Text>(root, "Root/BG/txtLevel");
    ui::SetText(txtRewardTime_.Get(), Utility::Text::Format("x{0}", RewardTimes));
    if (auto* b = btnClose_.Get()) b->onClick.Add(this, &LevelWindow::OnBtnClose);
    if (auto* b = btnCollect_.Get()) b->onClick.Add(this, &LevelWindow::OnBtnCollect);
}

void LevelWindow::OnDestroy() {
    if (closeTimer_) closeTimer_->Cancel();
}

void LevelWindow::OnPreOpen() {
    if (btnClose_) btnClose_->gameObject()->SetActive(false);
    // A timer left from an earlier opening would otherwise show the close button before this
    // opening's delay is over.
    if (closeTimer_) closeTimer_->Cancel();
    engine::Ref<engine::Button> close = btnClose_;
    closeTimer_ = TimerUpdate::Instance().AddTimer(kCloseDelay, [close] {
        if (engine::Button* b = close.Get()) b->gameObject()->SetActive(true);
    });
    ui::SetText(txtLevel_.Get(),
                Utility::Text::Format("LEVEL {0}", GameMgr::Instance().Level().Value()));
    // The amounts show while the window grows in; OnOpen settles the reward itself.
    reward_ = GameMgr::Instance().GetEarnPerSec() * 300 / 10;
    ShowAmounts();
    RefreshAdBtn();
}

// Worked out again because earnings may have changed during the open animation. The reward is 300
// seconds of earnings divided by 10: at 20 coins a second, 20 * 300 / 10 = 600.
void LevelWindow::OnOpen() {
    reward_ = GameMgr::Instance().GetEarnPerSec() * 300 / 10;
    ShowAmounts();
    RefreshAdBtn();
}

void LevelWindow::ShowAmounts() {
    ui::SetText(txtGet_.Get(), ui::CoinString(reward_));
    ui::SetText(txtAdGet_.Get(), ui::CoinString(reward_ * RewardTimes));
}

// Advert messages are heard only until ClearMsg. One that came earlier is covered by RefreshAdBtn
// in OnPreOpen and OnOpen.
void LevelWindow::InitMsg() {
    Send::RegisterMsg(SendType::RewardAdLoad, this, &LevelWindow::OnRewardAdLoad);
}

void LevelWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::RewardAdLoad, this, &LevelWindow::OnRewardAdLoad);
}

void LevelWindow::OnRewardAdLoad(const MsgPayload&) {
    RefreshAdBtn();
}

void LevelWindow::RefreshAdBtn() {
    Util::SetActive(goNoneAd_.Get(), !ui::RewardAdReady());
}

void LevelWindow::OnBtnCollect() {
    AdManager* ads = AdManager::InstanceOrNull();
    if (!ads) return;
    // The advert can outlast the window, so the callback goes through a Ref.
    engine::Ref<LevelWindow> self(this);
    ads->ShowRewardAD("LevelUp", [self] {
        if (LevelWindow* w = self.Get()) w->Success();
    });
}

void LevelWindow::Success() {
    // Closed meanwhile with the plain reward: the player has been paid already.
    if (!hasOpen()) return;
    // Paid before closing, while the window still counts as open.
    Collect(RewardTimes);
    CloseWindow();
}

// Closing comes first, so an advert that ends later finds the window closed in Success and does
// not pay again. reward_ keeps its value through the close, as only the opening hooks set it.
void LevelWindow::OnBtnClose() {
    CloseWindow();
    Collect(1);
}

void LevelWindow::Collect(int times) {
    if (TopDataWindow* top = TopDataWindow::Instance()) top->AddCoinReward(reward_ * times);
}

// The base hides the mask and the window first, so whatever follows appears without this window in
// front.
void LevelWindow::OnClose() {
    BaseWindow::OnClose();
    int level = GameMgr::Instance().Level().Value();
    // Level 2 starts only the tutorial step below; from level 3 the rating prompt is scheduled as
    // well. The timer's callback captures nothing and looks up RateMgr when it fires, so it does
    // not depend on this window.
    if (level > 2)
        TimerUpdate::Instance().AddTimer(kRateDelay, [] {
            if (RateMgr* rate = RateMgr::InstanceOrNull()) rate->ShowRate();
        });
    if (level > 1)
        if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::BtnUpgrade2))
            guide->TryStartGuide();
}

}  // namespace game
