/*
 * Converts worker states to and from text. Printing and parsing share one table, so the two
 * directions cannot drift apart.
 */
#include "game/farm/EnumWorkerState.h"

#include <array>

#include "game/core/EnumNames.h"

namespace game {

namespace {
// A new state needs a row and a larger size: too many rows do not compile, too few leave blank
// entries at the end.
constexpr std::array<EnumName<EnumWorkerState>, 7> kNames{{
    {EnumWorkerState::Idle, "Idle"},
    {EnumWorkerState::WalkToPick, "WalkToPick"},
    {EnumWorkerState::WalkToBox, "WalkToBox"},
    {EnumWorkerState::Pick, "Pick"},
    {EnumWorkerState::Boxing, "Boxing"},
    {EnumWorkerState::ToRest, "ToRest"},
    {EnumWorkerState::Rest, "Rest"},
}};
}  // namespace

std::string_view EnumTypeName(EnumWorkerState) {
    return "EnumWorkerState";
}
std::string_view ToString(EnumWorkerState value) {
    return NameOf(value, kNames);
}
bool TryParse(std::string_view text, EnumWorkerState& out) {
    return TryParseEnumName(text, out, kNames);
}

}  // namespace game
