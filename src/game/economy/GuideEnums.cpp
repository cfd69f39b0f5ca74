/*
 * Ties the tutorial ids and states to their text names. Writing and parsing go through the same
 * two tables, so a changed name takes effect in both directions.
 */
#include "game/economy/GuideEnums.h"

#include <array>

#include "game/core/EnumNames.h"

namespace game {

namespace {
// A new id needs its enum value, its row here and a higher kGuideIdCount together. GuideData
// builds its key from the name, as in GuideStateKey_idMerge, so a renamed row would lose the
// stored completion.
constexpr std::array<EnumName<GuideId>, kGuideIdCount> kGuideNames{{
    {GuideId::Merge, "Merge"},
    {GuideId::CollectEgg, "CollectEgg"},
    {GuideId::HatchBtn, "HatchBtn"},
    {GuideId::HatchItem, "HatchItem"},
    {GuideId::HatchNowBtn, "HatchNowBtn"},
    {GuideId::HatchGet, "HatchGet"},
    {GuideId::HatchClose, "HatchClose"},
    {GuideId::BtnUpgrade, "BtnUpgrade"},
    {GuideId::BtnWorker, "BtnWorker"},
    {GuideId::BtnUnlockWorker, "BtnUnlockWorker"},
    {GuideId::LevelUp, "LevelUp"},
    {GuideId::BtnUpgrade2, "BtnUpgrade2"},
    {GuideId::BtnUpgradeChicken, "BtnUpgradeChicken"},
}};

// States are stored by number, not by these names, so the numbers in the enum have to stay as they
// are.
constexpr std::array<EnumName<State>, 3> kStateNames{{
    {State::NotStart, "NotStart"},
    {State::Starting, "Starting"},
    {State::Completed, "Completed"},
}};
}  // namespace

// The argument only selects the overload by its type; its value is not used.
std::string_view EnumTypeName(GuideId) {
    return "GuideId";
}
std::string_view ToString(GuideId value) {
    return NameOf(value, kGuideNames);
}
bool TryParse(std::string_view text, GuideId& out) {
    return TryParseEnumName(text, out, kGuideNames);
}

std::string_view EnumTypeName(State) {
    return "State";
}
std::string_view ToString(State value) {
    return NameOf(value, kStateNames);
}
bool TryParse(std::string_view text, State& out) {
    return TryParseEnumName(text, out, kStateNames);
}

}  // namespace game
