#pragma once

#include "game/refdata/RefSpin.h"

namespace game {

// One prize of the lucky spin.
class SpinInfo {
  public:
    // The row must outlive the record (table rows live for the whole run).
    explicit SpinInfo(const RefSpin& refData) : refData_(&refData) {}

    const RefSpin& RefData() const { return *refData_; }
    int Index() const { return refData_->Index; }
    game::RewardType GetRewardType() const { return refData_->RewardType; }

    // Coins: earnings per second times Value; Item: 1; every other kind: Value.
    double GetRewardValue() const;
    // Pays the prize through the top bar: coins or whole diamonds, a second from now. Other
    // kinds pay nothing.
    void GetReward() const;

  private:
    const RefSpin* refData_;
};

}  // namespace game
