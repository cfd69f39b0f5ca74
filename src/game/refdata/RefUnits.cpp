/*
 * Fills one suffix row: an integer key and its text.
 */
#include "game/refdata/RefUnits.h"

namespace game {

void RefUnits::ReadColumns() {
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

}  // namespace game
