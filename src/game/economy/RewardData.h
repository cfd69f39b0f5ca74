#pragma once

#include <string>

#include "engine/Callback.h"
#include "game/refdata/RewardType.h"

namespace game {

// One reward kind. A Time record is a boost: its value is the seconds left, counted down one
// per second of frames while positive. A Once record is paid on arrival; its value only keeps
// the total ever added. The value is stored, so a running boost resumes after a restart.
class RewardData {
  public:
    // "{0}" is the type's name, as in "RewardTimeKey_typeAutoCollect".
    static constexpr const char* RewardTimeKey = "RewardTimeKey_type{0}";

    RewardData(RewardType type, RewardCategory category);
    RewardData(const RewardData&) = delete;
    RewardData& operator=(const RewardData&) = delete;

    RewardType Type() const { return type_; }
    RewardCategory Category() const { return category_; }
    const std::string& key() const { return key_; }

    // Whether a boost is running.
    bool IsReward() const { return rewardValue_ > 0; }
    double RewardValue() const { return rewardValue_; }
    // Stores, notifies RewardValueChange, and sends RewardDataStateChange once it is 0 or less.
    void SetRewardValue(double value);
    // Extends a running boost (or adds to the total), then notifies RewardAdd and sends
    // RewardDataStateChange.
    void AddReward(double value);
    // The countdown of a Time record; deltaTime is the frame's game time.
    void Tick(float deltaTime);

    float timer() const { return timer_; }

    engine::Callback<double> RewardValueChange;  // the new value
    engine::Callback<double> RewardAdd;          // the amount added

  private:
    RewardType type_;
    RewardCategory category_;
    std::string key_;
    double rewardValue_ = 0;
    float timer_ = 0;  // seconds towards the next one-second step
};

}  // namespace game
