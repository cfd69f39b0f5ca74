/*
 * Builds the fixed set of reward records, counts them down, and turns additions to the Coin and
 * Diamond records into payout events. AddReward on either record fires its RewardAdd, which
 * arrives in OnCoinAdd or OnDiamondAdd and goes on through RuleEvents. The two boosts have no
 * handler here, so adding to them only lengthens their countdown.
 */
#include "game/economy/RewardMgr.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/RuleEvents.h"
#include "game/economy/GameMgr.h"

namespace game {

void RewardMgr::Init() {
    if (isInit_) {
        engine::Log::Warning("RewardMgr: Init called again; ignored");
        return;
    }
    isInit_ = true;
    rewardDataList_.push_back(
        std::make_unique<RewardData>(RewardType::AutoCollect, RewardCategory::Time));
    rewardDataList_.push_back(
        std::make_unique<RewardData>(RewardType::DoubleExp, RewardCategory::Time));
    rewardDataList_.push_back(std::make_unique<RewardData>(RewardType::Coin, RewardCategory::Once));
    rewardDataList_.push_back(
        std::make_unique<RewardData>(RewardType::Diamond, RewardCategory::Once));
    rewardDataList_.push_back(std::make_unique<RewardData>(RewardType::None, RewardCategory::Once));
    // The records live as long as this manager, so the subscriptions need no removal.
    for (const auto& data : rewardDataList_) {
        // Only RewardAdd pays: a total that the record loads from storage or gets through
        // SetRewardValue raises no payout.
        if (data->Type() == RewardType::Coin) data->RewardAdd.Add(this, &RewardMgr::OnCoinAdd);
        if (data->Type() == RewardType::Diamond)
            data->RewardAdd.Add(this, &RewardMgr::OnDiamondAdd);
    }
}

void RewardMgr::OnCoinAdd(double seconds) {
    double coins = CoinRewardAmount(seconds);
    engine::World::Current().Service<RuleEvents>().OnCoinReward.Invoke(coins, "RewardMgr");
}

void RewardMgr::OnDiamondAdd(double amount) {
    int diamonds = DiamondRewardAmount(amount);
    engine::World::Current().Service<RuleEvents>().OnDiamondReward.Invoke(diamonds, "RewardMgr");
}

void RewardMgr::Tick() {
    float dt = engine::World::Current().time().deltaTime();
    for (const auto& data : rewardDataList_) data->Tick(dt);
}

RewardData* RewardMgr::GetRewardData(RewardType type) const {
    for (const auto& data : rewardDataList_)
        if (data->Type() == type) return data.get();
    // When ToString has no name for the type, its number is logged so the message still identifies
    // it.
    engine::Log::Warning("RewardMgr: no reward record for " +
                         (ToString(type).empty() ? std::to_string(static_cast<int>(type))
                                                 : std::string(ToString(type))));
    return nullptr;
}

double RewardMgr::CoinRewardAmount(double seconds) {
    // With earnings of 10 coins per second, 300 seconds pay 3000 coins.
    return GameMgr::Instance().GetEarnPerSec() * seconds;
}

int RewardMgr::DiamondRewardAmount(double amount) {
    // Casting NaN or a double outside the int range is undefined in C++, so those inputs are
    // settled before the cast. The cast itself cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (std::isnan(amount)) return 0;
    if (amount >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (amount <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(amount);
}

}  // namespace game
