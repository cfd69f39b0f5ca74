#pragma once

#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/economy/RewardData.h"

namespace game {

// The rewards a player gets for a watched advert or a finished task: two timed boosts
// (AutoCollect, DoubleExp) and the one-off Coin (seconds of earnings) and Diamond payouts.
//
//     RewardMgr::Instance().GetRewardData(RewardType::DoubleExp)->AddReward(180);
class RewardMgr : public Singleton<RewardMgr> {
  public:
    // What the advert reward bubble grants.
    static constexpr double RewardAutoGetTime = 180;
    static constexpr double RewardDoubleExpTime = 180;
    static constexpr double RewardCoinTime = 300;

    // Builds the records AutoCollect, DoubleExp, Coin, Diamond, None, in that order. Once per
    // run; a second call is refused with a warning.
    void Init();
    // Counts the boosts down with the frame's game time.
    void Tick();
    bool isInit() const { return isInit_; }

    // The record of that type; null, with a warning, for Item (there is none) or before Init.
    RewardData* GetRewardData(RewardType type) const;
    const std::vector<std::unique_ptr<RewardData>>& rewardDataList() const {
        return rewardDataList_;
    }

    // The coins a Coin reward of that many seconds pays: the farm's earnings per second times
    // the seconds, at the moment of asking.
    static double CoinRewardAmount(double seconds);
    // The diamonds a Diamond reward pays: the amount cut to a whole number (0 for NaN, clamped
    // to the int range).
    static int DiamondRewardAmount(double amount);

    // What the Coin and Diamond records pay when a reward is added to them: the coins or
    // diamonds go to the top bar, which credits them a second later.
    void OnCoinAdd(double seconds);
    void OnDiamondAdd(double amount);

  private:
    bool isInit_ = false;
    std::vector<std::unique_ptr<RewardData>> rewardDataList_;
};

}  // namespace game
