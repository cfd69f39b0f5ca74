#pragma once

#include <memory>

#include "engine/Ref.h"
#include "game/refdata/RewardType.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Timer;

// The offer behind the bonus that flies across the farm: a boost or a handful of coins for
// watching a rewarded advert.
class FlyRewardWindow : public BaseWindowWrapper<FlyRewardWindow> {
  public:
    static constexpr double kBoostSeconds = 180;
    static constexpr double kCoinSeconds = 300;  // of earnings
    static constexpr float kCloseDelay = 1.5f;

    // Shows the offer for type (AutoCollect, DoubleExp or Coin).
    void Open(RewardType type);

    RewardType rewardType() const { return rewardType_; }
    double rewardCount() const { return rewardCount_; }

    void InitCtrl() override;
    void OnPreOpen() override;

    void OnBtnCollect();
    void OnBtnClose();
    // The advert was watched: grant the reward and close.
    void SuccessAd();

  protected:
    void OnDestroy() override;

  private:
    engine::Ref<engine::Text> txtAdd_;
    engine::Ref<engine::GameObject> goAutoCollect_, goExp_, goCoin_;
    engine::Ref<engine::Button> btnCollect_, btnClose_;
    RewardType rewardType_ = RewardType::Coin;
    double rewardCount_ = 0;
    std::shared_ptr<Timer> closeTimer_;
};

}  // namespace game
