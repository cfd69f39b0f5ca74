#pragma once

#include <string>
#include <string_view>

#include "game/refdata/EnumResearchItem.h"
#include "game/refdata/RefBase.h"

namespace game {

// One research line: the farm quantity it improves and its price curve.
class RefResearch : public RefBase {
  public:
    using KeyType = int;
    static constexpr std::string_view kClassName = "RefResearch";
    static constexpr std::string_view kKeyName = "Id";

    std::string_view GetFirstKeyName() const override { return kKeyName; }
    std::string_view ClassName() const override { return kClassName; }

    int Id = 0;     // row key
    int Index = 0;  // line number (storage and lookups)
    game::EnumResearchItem ResearchItem =
        game::EnumResearchItem::EggValue;  // the quantity improved
    int MaxLevel = 0;                      // highest level
    float BaseCost = 0.0f;                 // cost of level 2
    float CostAdd = 0.0f;                  // cost factor per level
    std::string Icon;                      // sprite name
    std::string Tittle;                    // title text (the column is spelled so)
    float GainPerLevel = 0.0f;             // fraction added per level above 1
    bool UsePercent = false;               // whether the gain reads as a percentage
    std::string Content;                   // description, a format with the gain in percent as {0}

  protected:
    void ReadColumns() override;
};

}  // namespace game
