#pragma once

#include <string>
#include <string_view>

#include "game/refdata/RefBase.h"

namespace game {

// One coop: its level range, diamond prices and capacities.
class RefCoop : public RefBase {
  public:
    using KeyType = int;
    static constexpr std::string_view kClassName = "RefCoop";
    static constexpr std::string_view kKeyName = "Id";

    std::string_view GetFirstKeyName() const override { return kKeyName; }
    std::string_view ClassName() const override { return kClassName; }

    int Id = 0;                  // row key
    int Index = 0;               // coop number
    int MaxLevel = 0;            // highest level
    int BaseCost = 0;            // diamonds for level 2
    int CostAdd = 0;             // diamonds added per further level
    int ChickenCapacityAdd = 0;  // chicken places per level above 1
    int EggCapacityAdd = 0;      // egg places per level above 1
    int DefChickenCapacity = 0;  // chicken places at level 1
    int DefEggCapacity = 0;      // egg places at level 1

  protected:
    void ReadColumns() override;
};

}  // namespace game
