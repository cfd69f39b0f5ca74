#pragma once

#include <string>
#include <string_view>

#include "game/refdata/RefBase.h"

namespace game {

// One chicken type: its upgrade curve, hatch price, egg value and laying time.
class RefChicken : public RefBase {
  public:
    using KeyType = int;
    static constexpr std::string_view kClassName = "RefChicken";
    static constexpr std::string_view kKeyName = "Index";

    std::string_view GetFirstKeyName() const override { return kKeyName; }
    std::string_view ClassName() const override { return kClassName; }

    int Index = 0;                 // row key
    int Type = 0;                  // chicken type, 1 to 20
    int MaxLevel = 0;              // highest level
    double BaseUpgradeCost = 0.0;  // cost of the first level
    float UpgradeCostAdd = 0.0f;   // cost factor per level
    double HatchCost = 0.0;        // price of the first purchase
    double EggValueAdd = 0.0;      // egg value gained per level
    double BaseEggValue = 0.0;     // egg value at level 0
    float LayEggTime = 0.0f;       // seconds between eggs at the highest level

  protected:
    void ReadColumns() override;
};

}  // namespace game
