/*
 * Fills a coop row from its cells; every column is a whole number, so an empty or unreadable one
 * becomes 0.
 */
#include "game/refdata/RefCoop.h"

namespace game {

void RefCoop::ReadColumns() {
    Id = GetInt("Id");
    Index = GetInt("Index");
    MaxLevel = GetInt("MaxLevel");
    BaseCost = GetInt("BaseCost");
    CostAdd = GetInt("CostAdd");
    ChickenCapacityAdd = GetInt("ChickenCapacityAdd");
    EggCapacityAdd = GetInt("EggCapacityAdd");
    DefChickenCapacity = GetInt("DefChickenCapacity");
    DefEggCapacity = GetInt("DefEggCapacity");
}

}  // namespace game
