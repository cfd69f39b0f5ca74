#pragma once

#include <memory>

#include "engine/Ref.h"
#include "game/core/MsgPayload.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Timer;

// The level-up reward: thirty seconds of the farm's earnings, or ten times that after a
// rewarded advert. The plain collect button appears only after a moment, so that the advert
// offer is seen first.
class LevelWindow : public BaseWindowWrapper<LevelWindow> {
  public:
    static constexpr int RewardTimes = 10;
    static constexpr float kCloseDelay = 1.2f;
    static constexpr float kRateDelay = 0.5f;

    double reward() const { return reward_; }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnBtnCollect();
    void OnBtnClose();
    // The advert was watched: the multiplied reward, then close.
    void Success();
    void Collect(int times);
    void RefreshAdBtn();
    void OnRewardAdLoad(const MsgPayload& payload);

  protected:
    void OnDestroy() override;

  private:
    void ShowAmounts();

    engine::Ref<engine::Button> btnCollect_, btnClose_;
    engine::Ref<engine::GameObject> goNoneAd_;
    engine::Ref<engine::Text> txtAdGet_, txtRewardTime_, txtGet_, txtLevel_;
    double reward_ = 0;
    std::shared_ptr<Timer> closeTimer_;
};

}  // namespace game
