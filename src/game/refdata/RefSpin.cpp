/*
 * Fills one wheel segment from its row.
 */
#include "game/refdata/RefSpin.h"

namespace game {

void RefSpin::ReadColumns() {
    Index = GetInt("Index");
    // The member RewardType hides the enum here, hence game::.
    RewardType = GetEnum<game::RewardType>("RewardType");
    Value = GetInt("Value");
    Probability = GetInt("Probability");
}

}  // namespace game
