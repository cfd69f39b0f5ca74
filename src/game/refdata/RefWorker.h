#pragma once

#include <string>
#include <string_view>

#include "game/refdata/RefBase.h"

namespace game {

// One farm hand: unlock price and level, speed and carrying curve.
class RefWorker : public RefBase {
  public:
    using KeyType = int;
    static constexpr std::string_view kClassName = "RefWorker";
    static constexpr std::string_view kKeyName = "Index";

    std::string_view GetFirstKeyName() const override { return kKeyName; }
    std::string_view ClassName() const override { return kClassName; }

    int Index = 0;            // row key
    int Id = 0;               // worker number, from 0; unlock order
    int MaxLevel = 0;         // highest level
    float BaseCost = 0.0f;    // cost of level 2
    float UnlockCost = 0.0f;  // price of hiring
    float CostAdd = 0.0f;     // cost factor per level
    float SpeedAdd = 0.0f;    // speed factor added per level above 1
    std::string Icon;         // sprite name
    std::string Name;         // display name
    int CapacityAdd = 0;      // eggs per trip added per level above 1
    int UnlockLevel = 0;      // player level needed to hire
    int BaseCapacity = 0;     // eggs per trip at level 1

  protected:
    void ReadColumns() override;
};

}  // namespace game
