#pragma once

#include <deque>
#include <memory>

#include "engine/Ref.h"
#include "game/core/MsgPayload.h"
#include "game/effects/BezierUiFlyProxy.h"
#include "game/farm/EnumScene.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The strip along the top: coins, diamonds, level and experience. Coin and diamond rewards are
// paid through it: the wallet is credited at once, so the next save holds them whatever
// happens, while icons fly into the counter and the counter shows the amount a second later.
class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
  public:
    static constexpr float kRewardDelay = 1.0f;  // seconds from the call to the counter moving
    static constexpr int kCoinFlyCount = 10;
    // EXP labels take turns: one starts at most every kExpLabelGap seconds and hurries the one
    // before it away, so a sweep over many eggs shows a stream, not a stack of labels. Gains
    // beyond kExpQueueMax waiting are added to the last one waiting.
    static constexpr float kExpLabelGap = 0.45f;
    static constexpr size_t kExpQueueMax = 2;

    // Pays coin now; the counter catches up one second from now.
    void AddCoinReward(double coin);
    // Pays count diamonds now; the counter catches up one second from now.
    void AddDiamondReward(int count);
    // The coins flying into the coin counter; the truck's sale uses it too. Null before
    // InitCtrl.
    BezierUiFlyProxy* CashProxy() const { return cashProxy_.get(); }
    BezierUiFlyProxy* DiamondProxy() const { return diamondProxy_.get(); }

    float targetFill() const { return targetFill_; }

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnBtnLevelUp();
    // Opens the settings.
    void OnBtnSetting();
    void OnBtnClose() {}
    void OnCoinChange(const double& coins);
    void OnDiamondChange(const int& diamonds);
    void OnLevelUp(const int& level);
    void OnExpChange(const double& exp);
    void OnExpChangeDiff(const double& oldExp, const double& newExp);
    void OnSceneChange(EnumScene scene);
    void OnGuideStateChange(const MsgPayload& payload);

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void RefreshLevelText();
    void RefreshWallet();
    void ShowExpLabel(int count);
    void ShowWaitingExpLabel(float dt);

    engine::Ref<engine::Text> txtDiamond_, txtCash_, txtLevel_;
    engine::Ref<engine::Button> btnSetting_, btnClose_, btnLevelUp_;
    engine::Ref<engine::GameObject> goLevel_, goGuide_, diamondIcon_, cashIcon_;
    engine::Ref<engine::Animator> animLevelUp_;
    engine::Ref<engine::Image> imgLevelFill_;
    std::unique_ptr<BezierUiFlyProxy> cashProxy_, diamondProxy_;
    // Paid but still flying in: the counters show the wallet less these.
    double flyingCoins_ = 0;
    int flyingDiamonds_ = 0;
    float targetFill_ = 0;
    float pulse_ = 0;
    std::deque<int> expQueue_;
    float expLabelWait_ = 0;  // seconds until the next label may start
    engine::Ref<engine::GameObject> lastExpLabel_;
};

}  // namespace game
