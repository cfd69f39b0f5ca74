#pragma once

#include <string>
#include <string_view>

#include "game/refdata/RefBase.h"
#include "game/refdata/RewardType.h"
#include "game/refdata/TaskEnums.h"

namespace game {

// One task: what it counts, how far, and what it pays.
class RefTask : public RefBase {
  public:
    using KeyType = int;
    static constexpr std::string_view kClassName = "RefTask";
    static constexpr std::string_view kKeyName = "Index";

    std::string_view GetFirstKeyName() const override { return kKeyName; }
    std::string_view ClassName() const override { return kClassName; }

    int Index = 0;                                         // row key
    int TaskID = 0;                                        // task number in storage keys
    int Level = 0;                                         // task level
    game::TaskTarget TaskTarget = game::TaskTarget::Null;  // what is counted
    double TargetCount = 0.0;                              // amount to reach
    game::TaskAddWay TaskAddWay = game::TaskAddWay{};      // when counting starts
    int Reward = 0;                                        // reward amount
    std::string Desc;    // description, a format with the target as {0}
    std::string Tittle;  // title text (the column is spelled so)
    game::RewardType RewardType = game::RewardType::Diamond;  // kind of reward

  protected:
    void ReadColumns() override;
};

}  // namespace game
