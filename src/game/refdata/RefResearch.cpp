/*
 * Fills one research row from its named columns. Each getter fits the type of its field, so
 * changing a field's type means changing its getter too.
 */
#include "game/refdata/RefResearch.h"

namespace game {

void RefResearch::ReadColumns() {
    Id = GetInt("Id");
    Index = GetInt("Index");
    ResearchItem = GetEnum<game::EnumResearchItem>("ResearchItem");
    MaxLevel = GetInt("MaxLevel");
    BaseCost = GetFloat("BaseCost");
    CostAdd = GetFloat("CostAdd");
    Icon = GetString("Icon");
    Tittle = GetString("Tittle");
    GainPerLevel = GetFloat("GainPerLevel");
    UsePercent = GetBool("UsePercent");
    Content = GetString("Content");
}

}  // namespace game
