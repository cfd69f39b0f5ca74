#pragma once

#include <string>
#include <string_view>

#include "game/refdata/RefBase.h"
#include "game/refdata/RewardType.h"

namespace game {

// One segment of the prize wheel.
class RefSpin : public RefBase {
  public:
    using KeyType = int;
    static constexpr std::string_view kClassName = "RefSpin";
    static constexpr std::string_view kKeyName = "Index";

    std::string_view GetFirstKeyName() const override { return kKeyName; }
    std::string_view ClassName() const override { return kClassName; }

    int Index = 0;                                            // row key and segment identity
    game::RewardType RewardType = game::RewardType::Diamond;  // kind of prize
    int Value = 0;        // prize amount (seconds of earnings for coins)
    int Probability = 0;  // relative weight

  protected:
    void ReadColumns() override;
};

}  // namespace game
