#include "game/economy/SpinInfo.h"

#include "game/economy/GameMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/WindowAvailability.h"

namespace game {

double SpinInfo::GetRewardValue() const {
    switch (refData_->RewardType) {
        case RewardType::Coin:
            return GameMgr::Instance().GetEarnPerSec() * refData_->Value;
        case RewardType::Item:
            return 1;
        default:
            return refData_->Value;
    }
}

void SpinInfo::GetReward() const {
    RewardType type = refData_->RewardType;
    if (type != RewardType::Coin && type != RewardType::Diamond) return;
    TopDataWindow* top = AvailableWindow<TopDataWindow>();
    if (!top) return;
    if (type == RewardType::Coin)
        top->AddCoinReward(GetRewardValue());
    else
        top->AddDiamondReward(RewardMgr::DiamondRewardAmount(GetRewardValue()));
}

}  // namespace game
