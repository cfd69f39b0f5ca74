#include "game/economy/SpinInfo.h"

#include "game/economy/GameMgr.h"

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

}  // namespace game
