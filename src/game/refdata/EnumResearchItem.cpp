/*
 * Ties the research item values to their table spellings; writing and parsing share one name list,
 * so the two directions cannot disagree.
 */
#include "game/refdata/EnumResearchItem.h"

#include <array>

#include "game/core/EnumNames.h"

namespace game {

namespace {
// The length is fixed, so another enumerator needs a larger count as well as its entry.
constexpr std::array<EnumName<EnumResearchItem>, 4> kNames{{
    {EnumResearchItem::EggValue, "EggValue"},
    {EnumResearchItem::LayingRate, "LayingRate"},
    {EnumResearchItem::CollectRange, "CollectRange"},
    {EnumResearchItem::Truck, "Truck"},
}};
}  // namespace

std::string_view EnumTypeName(EnumResearchItem) {
    return "EnumResearchItem";
}
std::string_view ToString(EnumResearchItem value) {
    return NameOf(value, kNames);
}
bool TryParse(std::string_view text, EnumResearchItem& out) {
    return TryParseEnumName(text, out, kNames);
}

}  // namespace game
