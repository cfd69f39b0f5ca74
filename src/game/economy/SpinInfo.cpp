/*
 * Works out what a lucky spin prize is worth and pays it by raising RuleEvents directly, so the
 * totals in the reward records stay untouched.
 */
#include "game/economy/SpinInfo.h"

#include "engine/World.h"
#include "game/core/RuleEvents.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RewardMgr.h"

namespace game {

double SpinInfo::GetRewardValue() const {
    switch (refData_->RewardType) {
        case RewardType::Coin:
            // Value acts as seconds of earnings: at 20 coins per second, 60 is worth 1200 now and
            // more once earnings grow.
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
    RuleEvents& events = engine::World::Current().Service<RuleEvents>();
    if (type == RewardType::Coin)
        events.OnCoinReward.Invoke(GetRewardValue(), "");
    else
        events.OnDiamondReward.Invoke(RewardMgr::DiamondRewardAmount(GetRewardValue()), "");
}

}  // namespace game
