/*
 * Turns the two reward enums into their names and back. Each enum has a single name array that
 * both ToString and TryParse pass to the shared helpers, so the two directions cannot drift apart.
 */
#include "game/refdata/RewardType.h"

#include <array>

#include "game/core/EnumNames.h"

namespace game {

namespace {
// A new enumerator needs an entry here and a larger array size.
constexpr std::array<EnumName<RewardType>, 6> kRewardTypeNames{{
    {RewardType::Diamond, "Diamond"},
    {RewardType::AutoCollect, "AutoCollect"},
    {RewardType::DoubleExp, "DoubleExp"},
    {RewardType::Coin, "Coin"},
    {RewardType::None, "None"},
    {RewardType::Item, "Item"},
}};

constexpr std::array<EnumName<RewardCategory>, 2> kRewardCategoryNames{{
    {RewardCategory::Once, "Once"},
    {RewardCategory::Time, "Time"},
}};
}  // namespace

// The argument only selects the overload; its value is not used.
std::string_view EnumTypeName(RewardType) {
    return "RewardType";
}
std::string_view ToString(RewardType value) {
    return NameOf(value, kRewardTypeNames);
}
bool TryParse(std::string_view text, RewardType& out) {
    return TryParseEnumName(text, out, kRewardTypeNames);
}

std::string_view EnumTypeName(RewardCategory) {
    return "RewardCategory";
}
std::string_view ToString(RewardCategory value) {
    return NameOf(value, kRewardCategoryNames);
}
bool TryParse(std::string_view text, RewardCategory& out) {
    return TryParseEnumName(text, out, kRewardCategoryNames);
}

}  // namespace game
