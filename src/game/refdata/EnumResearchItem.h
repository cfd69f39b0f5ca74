#pragma once

#include <string_view>

namespace game {

// The farm quantity a research line improves.
enum class EnumResearchItem { EggValue = 0, LayingRate = 1, CollectRange = 2, Truck = 3 };

std::string_view EnumTypeName(EnumResearchItem);
std::string_view ToString(EnumResearchItem value);  // "" for an unnamed value
// By name ignoring letter case, or by the number of a named value; out is left alone on failure.
bool TryParse(std::string_view text, EnumResearchItem& out);

}  // namespace game
