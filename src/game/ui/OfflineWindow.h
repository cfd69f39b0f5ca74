#pragma once

#include "engine/Ref.h"
#include "game/core/MsgPayload.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// What the farm earned while the player was away: a tenth of the earnings of up to an hour,
// twice that after a rewarded advert, three times for 30 diamonds.
class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
  public:
    static constexpr int DiamondCount = 30;
    static constexpr double kMinAwaySeconds = 120;
    static constexpr double kMaxAwaySeconds = 3600;
    // The single-precision 0.1 the offer was always computed with.
    static constexpr double kEarnFactor = static_cast<double>(0.1f);
    static constexpr double kMinReward = 20;
    static constexpr float kOpenDelay = 1.0f;
    static constexpr int kAdTimes = 2;
    static constexpr int kDiamondTimes = 3;

    // Offers the window a second from now when the player was away long enough for it to be
    // worth it; called on every return to the game. Does nothing in a World without windows.
    static void TryOpen();
    // The offer for an absence of that many seconds at those earnings; 0 below the threshold.
    static double RewardFor(double awaySeconds, double earnPerSec);

    double reward() const { return reward_; }

    void InitCtrl() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnBtnCollect();
    void OnBtnDiamond();
    void OnBtnClose();
    void Success();
    void Collect(int times);
    void RefreshAdBtn();
    void OnRewardAdLoad(const MsgPayload& payload);

  protected:
    void OnDestroy() override;

  private:
    void Offer(double reward);
    void OnDiamondChange(const int& diamonds);

    engine::Ref<engine::Button> btnCollect_, btnDiamond_, btnClose_;
    engine::Ref<engine::GameObject> goNoneAd_, goDiamondNone_;
    engine::Ref<engine::Text> txtGet_, txtAdGet_, txtDiamondGet_, txtDiamondPrice_;
    double reward_ = 0;
    bool listening_ = false;
};

}  // namespace game
