/*
 * Fills one worker row from its named columns. Costs and the speed step are read as floats, levels
 * and capacities as whole numbers.
 */
#include "game/refdata/RefWorker.h"

namespace game {

void RefWorker::ReadColumns() {
    Index = GetInt("Index");
    Id = GetInt("Id");
    MaxLevel = GetInt("MaxLevel");
    BaseCost = GetFloat("BaseCost");
    UnlockCost = GetFloat("UnlockCost");
    CostAdd = GetFloat("CostAdd");
    SpeedAdd = GetFloat("SpeedAdd");
    Icon = GetString("Icon");
    Name = GetString("Name");
    CapacityAdd = GetInt("CapacityAdd");
    UnlockLevel = GetInt("UnlockLevel");
    BaseCapacity = GetInt("BaseCapacity");
}

}  // namespace game
