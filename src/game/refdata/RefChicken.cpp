/*
 * Fills a chicken row from its cells by column name; it runs inside LoadByLine, while the getters
 * have a current row.
 */
#include "game/refdata/RefChicken.h"

namespace game {

void RefChicken::ReadColumns() {
    Index = GetInt("Index");
    Type = GetInt("Type");
    MaxLevel = GetInt("MaxLevel");
    BaseUpgradeCost = GetDouble("BaseUpgradeCost");
    UpgradeCostAdd = GetFloat("UpgradeCostAdd");
    HatchCost = GetDouble("HatchCost");
    EggValueAdd = GetDouble("EggValueAdd");
    BaseEggValue = GetDouble("BaseEggValue");
    LayEggTime = GetFloat("LayEggTime");
}

}  // namespace game
