/*
 * Keeps the top bar in step with the player's coins, diamonds, level and experience, and plays
 * rewards flying into it. Listeners on the values write the texts and set a target for the level
 * bar, which Update then approaches frame by frame. Rewards are credited at once, but the amount
 * in flight is held back from the display until the icons have had time to land. Experience gains
 * pass through a short queue so that their labels appear one after another. Value listeners last
 * from InitCtrl to OnDestroy, while the gain labels and guide messages are live only between
 * InitMsg and ClearMsg.
 */
#include "game/ui/TopDataWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/motion/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/core/TimerUpdate.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/ui/AddExp.h"
#include "game/ui/GuidePointer.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/UiFormat.h"
#include "game/ui/WindowMgr.h"

namespace game {

namespace {
constexpr float kFillSnap = 0.03f;  // the bar stops this close to its target
}

void TopDataWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    txtDiamond_ = Util::GetChildControl<engine::Text>(root, "Root/up/BG/Diamond/Text");
    txtCash_ = Util::GetChildControl<engine::Text>(root, "Root/up/BG/Coin/Text");
    btnSetting_ = Util::GetChildControl<engine::Button>(root, "Root/up/btnSetting");
    btnClose_ = Util::GetChildControl<engine::Button>(root, "Root/up/btnClose");
    goLevel_ = Util::GetChild(root, "Root/up/btnLevel");
    btnLevelUp_ = Util::GetChildControl<engine::Button>(root, "Root/up/btnLevel");
    animLevelUp_ = Util::GetChildControl<engine::Animator>(root, "Root/up/btnLevel");
    txtLevel_ = Util::GetChildControl<engine::Text>(root, "Root/up/btnLevel/txt");
    imgLevelFill_ = Util::GetChildControl<engine::Image>(root, "Root/up/btnLevel/LevelFill");
    goGuide_ = Util::GetChild(root, "Root/up/btnLevel/Guide");
    // Where the reward icons fly to.
    diamondIcon_ = Util::GetChild(root, "Root/up/BG/Diamond/imgIcon");
    cashIcon_ = Util::GetChild(root, "Root/up/BG/Coin/imgIcon");
    // The proxies take their target icon at construction, so both icons must be looked up before
    // this.
    diamondProxy_ = std::make_unique<BezierUiFlyProxy>("UI", "FlyDiamond", diamondIcon_.Get());
    cashProxy_ = std::make_unique<BezierUiFlyProxy>("UI", "FlyCash", cashIcon_.Get());
    // The animator sits on the level button, which OnSceneChange switches off outside the coop.
    // CanUp is written only when experience changes, so a state lost there would stay wrong until
    // the next gain.
    if (engine::Animator* anim = animLevelUp_.Get()) anim->SetKeepStateOnDisable(true);

    if (auto* b = btnSetting_.Get()) b->onClick.Add(this, &TopDataWindow::OnBtnSetting);
    if (auto* b = btnClose_.Get()) b->onClick.Add(this, &TopDataWindow::OnBtnClose);
    if (auto* b = btnLevelUp_.Get()) b->onClick.Add(this, &TopDataWindow::OnBtnLevelUp);

    GameMgr& game = GameMgr::Instance();
    game.Coin().AddListener(this, &TopDataWindow::OnCoinChange, true);
    game.Diamond().AddListener(this, &TopDataWindow::OnDiamondChange, true);
    game.Level().AddListener(this, &TopDataWindow::OnLevelUp, true);
    game.Exp().AddListener(this, &TopDataWindow::OnExpChange, true);
    world().Service<SceneChange>().OnSceneChange.Add(this, &TopDataWindow::OnSceneChange);
    Util::SetActive(goGuide_.Get(), false);
}

void TopDataWindow::OnDestroy() {
    // The values and the scene notification outlive nothing here, but a World torn down in
    // another order must not call into a freed window.
    if (GameMgr* game = GameMgr::InstanceOrNull(); game && game->isInit()) {
        game->Coin().RemoveListener(this, &TopDataWindow::OnCoinChange);
        game->Diamond().RemoveListener(this, &TopDataWindow::OnDiamondChange);
        game->Level().RemoveListener(this, &TopDataWindow::OnLevelUp);
        game->Exp().RemoveListener(this, &TopDataWindow::OnExpChange);
        // ClearMsg normally removes this one; it is dropped here too for a window destroyed while
        // still listening.
        game->Exp().RemoveListener(this, &TopDataWindow::OnExpChangeDiff);
    }
    if (auto* scenes = world().FindService<SceneChange>())
        scenes->OnSceneChange.Remove(this, &TopDataWindow::OnSceneChange);
}

void TopDataWindow::InitMsg() {
    GameMgr::Instance().Exp().AddListener(this, &TopDataWindow::OnExpChangeDiff, false);
    Send::RegisterMsg(SendType::GuideStateChange, this, &TopDataWindow::OnGuideStateChange);
}

void TopDataWindow::ClearMsg() {
    GameMgr::Instance().Exp().RemoveListener(this, &TopDataWindow::OnExpChangeDiff);
    Send::UnregisterMsg(SendType::GuideStateChange, this, &TopDataWindow::OnGuideStateChange);
}

// Shows the balance less what is still flying. With 100 coins and a reward of 50 the balance is
// 150 at once, but the text stays at 100 until the delay is over. Spending during the flight can
// push the difference below zero, hence the floor.
void TopDataWindow::OnCoinChange(const double& coins) {
    ui::SetText(txtCash_.Get(), ui::CoinString(std::max(0.0, coins - flyingCoins_)));
}

void TopDataWindow::OnBtnSetting() {
    WindowMgr::Instance().OpenWindow<SettingsWindow>();
}

void TopDataWindow::OnDiamondChange(const int& diamonds) {
    // Subtracted in 64 bits so that the difference can't overflow an int before it is raised to
    // zero.
    long long shown = std::max(0LL, static_cast<long long>(diamonds) - flyingDiamonds_);
    ui::SetText(txtDiamond_.Get(), ui::DiamondString(static_cast<int>(shown)));
}

// The end of a flight changes only the amount held back, not the balances, so no listener fires
// and the texts have to be redrawn by hand.
void TopDataWindow::RefreshWallet() {
    if (GameMgr* game = GameMgr::InstanceOrNull()) {
        OnCoinChange(game->Coin().Value());
        OnDiamondChange(game->Diamond().Value());
    }
}

void TopDataWindow::RefreshLevelText() {
    GameMgr& game = GameMgr::Instance();
    ui::SetText(txtLevel_.Get(), game.CanLevelUp()
                                     ? std::string("LEVEL UP")
                                     : Utility::Text::Format("LEVEL {0}", game.Level().Value()));
}

void TopDataWindow::OnLevelUp(const int&) {
    RefreshLevelText();
}

// The bar's target is the share of the experience needed, such as 30 of 120 giving 0.25. A need of
// zero gives an empty bar and avoids the division.
void TopDataWindow::OnExpChange(const double& exp) {
    GameMgr& game = GameMgr::Instance();
    double need = game.GetExpNeed();
    targetFill_ = need > 0 ? static_cast<float>(exp / need) : 0.0f;
    if (engine::Image* fill = imgLevelFill_.Get(); fill && targetFill_ < fill->fillAmount())
        fill->SetFillAmount(targetFill_);  // a drop shows at once, a rise is animated
    if (engine::Animator* anim = animLevelUp_.Get()) anim->SetBool("CanUp", game.CanLevelUp());
    RefreshLevelText();
}

// Only gains get a label, so the drop after a level-up passes without one. The label shows at once
// if none is waiting and the gap has run out; otherwise the gain joins the queue.
void TopDataWindow::OnExpChangeDiff(const double& oldExp, const double& newExp) {
    if (!(newExp > oldExp)) return;
    int count = static_cast<int>(std::trunc(newExp - oldExp));
    if (expQueue_.empty() && expLabelWait_ <= 0)
        ShowExpLabel(count);
    else if (expQueue_.size() < kExpQueueMax)
        expQueue_.push_back(count);
    else
        expQueue_.back() += count;
}

void TopDataWindow::ShowExpLabel(int count) {
    // The previous label is told to hurry so that it makes room for the new one.
    if (engine::GameObject* last = lastExpLabel_.Get())
        if (AddExp* before = last->GetComponent<AddExp>()) before->Hurry();
    // The gap starts even if the pool then has no label to give, which keeps the queue at its
    // usual pace.
    expLabelWait_ = kExpLabelGap;
    engine::GameObject* parent = btnLevelUp_ ? btnLevelUp_->gameObject() : gameObject();
    engine::GameObject* label = ObjectPool::Instance().Get("UI", "AddExp", parent, true);
    lastExpLabel_ = label;
    if (!label) return;
    AddExp* addExp = Util::AddMissingComponent<AddExp>(label);
    Util::Reset(label);
    addExp->Init();
    addExp->Show(count);
}

// Counts the gap down and releases at most one label per frame, oldest first. ShowExpLabel starts
// the gap again, which holds back the next one.
void TopDataWindow::ShowWaitingExpLabel(float dt) {
    if (expLabelWait_ > 0) expLabelWait_ -= dt;
    if (expLabelWait_ > 0 || expQueue_.empty()) return;
    int count = expQueue_.front();
    expQueue_.pop_front();
    ShowExpLabel(count);
}

void TopDataWindow::Update() {
    float dt = world().time().deltaTime();
    ShowWaitingExpLabel(dt);
    if (engine::Image* fill = imgLevelFill_.Get()) {
        float current = fill->fillAmount();
        if (std::fabs(current - targetFill_) > kFillSnap) {
            // Closes a part of the remaining distance each frame, so the bar slows as it nears the
            // target: at dt 0.1 a bar at 0.2 heading for 0.7 moves by a fifth of 0.5, to 0.3. The
            // clamp stops a frame longer than half a second from overshooting.
            float t = std::clamp(2.0f * dt, 0.0f, 1.0f);
            fill->SetFillAmount(current + (targetFill_ - current) * t);
        }
    }
    // The level button breathes while a level-up is waiting.
    if (engine::GameObject* level = goLevel_.Get()) {
        engine::Animator* anim = animLevelUp_.Get();
        bool canUp = anim && anim->GetBool("CanUp");
        // Starting from zero each time makes the pulse begin at normal size. The scale then swings
        // between 0.94 and 1.06, about once a second.
        pulse_ = canUp ? pulse_ + dt : 0;
        float s = canUp ? 1.0f + 0.06f * std::sin(pulse_ * 6.0f) : 1.0f;
        level->transform().SetLocalScale(engine::Vec3(s, s, 1));
    }
}

void TopDataWindow::OnBtnLevelUp() {
    GameMgr::Instance().TryLevelUp();
}

void TopDataWindow::OnSceneChange(EnumScene scene) {
    Util::SetActive(goLevel_.Get(), scene == EnumScene::Coop);
}

// The guide in the message only has to be present. Whether the pointer shows depends on the
// LevelUp guide, whichever guide has changed.
void TopDataWindow::OnGuideStateChange(const MsgPayload& payload) {
    GuideData* guide = payload.GetObject<GuideData>(0);
    if (!guide) return;
    Util::SetActive(goGuide_.Get(), ShowsGuidePointer(GuideId::LevelUp));
}

void TopDataWindow::AddCoinReward(double coin) {
    if (cashProxy_) cashProxy_->ShowFly(transform().position(), kCoinFlyCount);
    GameMgr* game = GameMgr::InstanceOrNull();
    if (!game) return;
    // Raised before the balance, so that the OnCoinChange set off by SetValue already holds the
    // reward back. The other way round, the text would jump to the full sum before the coins
    // arrive.
    flyingCoins_ += coin;
    game->Coin().SetValue(game->Coin().Value() + coin);
    engine::Ref<TopDataWindow> self(this);
    TimerUpdate::Instance().AddTimer(kRewardDelay, [self, coin] {
        if (TopDataWindow* w = self.Get()) {
            // Each timer takes off only its own reward, so overlapping flights settle one by one:
            // 50 and 20 in flight go from 70 to 20 to 0. The floor absorbs rounding left over from
            // adding and subtracting doubles.
            w->flyingCoins_ = std::max(0.0, w->flyingCoins_ - coin);
            w->RefreshWallet();
        }
    });
}

// Works like AddCoinReward, except that one icon is requested per diamond where coins use a fixed
// number.
void TopDataWindow::AddDiamondReward(int count) {
    if (diamondProxy_) diamondProxy_->ShowFly(transform().position(), count);
    GameMgr* game = GameMgr::InstanceOrNull();
    if (!game) return;
    flyingDiamonds_ += count;
    game->Diamond().SetValue(game->Diamond().Value() + count);
    engine::Ref<TopDataWindow> self(this);
    TimerUpdate::Instance().AddTimer(kRewardDelay, [self, count] {
        if (TopDataWindow* w = self.Get()) {
            w->flyingDiamonds_ = std::max(0, w->flyingDiamonds_ - count);
            w->RefreshWallet();
        }
    });
}

}  // namespace game
