/*
 * Keeps one reward value in memory and in the local data buffer, and tells listeners when it
 * changes. AddReward and the countdown in Tick both go through SetRewardValue, so the two copies
 * move together.
 */
#include "game/economy/RewardData.h"

#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {

RewardData::RewardData(RewardType type, RewardCategory category)
    : type_(type), category_(category), key_(Utility::Text::Format(RewardTimeKey, ToString(type))) {
    rewardValue_ = LocalDataBuffer::GetDouble(key_, 0);
}

void RewardData::SetRewardValue(double value) {
    rewardValue_ = value;
    LocalDataBuffer::SetDouble(key_, value);
    RewardValueChange.Invoke(value);
    if (value <= 0) Send::SendMsg(SendType::RewardDataStateChange, this);
}

void RewardData::AddReward(double value) {
    SetRewardValue(rewardValue_ + value);
    RewardAdd.Invoke(value);
    Send::SendMsg(SendType::RewardDataStateChange, this);
}

void RewardData::Tick(float deltaTime) {
    // Written as a negation so that NaN also stops here.
    if (category_ != RewardCategory::Time || !(rewardValue_ > 0)) return;
    timer_ += deltaTime;
    if (timer_ > 1) {
        timer_ = 0;  // the excess is dropped: a boost lasts a little over its seconds
        // A fractional value ends below zero: 1.5 steps to 0.5, then to -0.5, which counts as
        // over.
        SetRewardValue(rewardValue_ - 1);
    }
    if (rewardValue_ <= 0) Send::SendMsg(SendType::RewardDataStateChange, this);
}

}  // namespace game
