/*
 * Maps GameState values to names and back through one table, so a value without a row prints as ""
 * and is refused by TryParse, even as a number.
 */
#include "game/core/GameState.h"

#include <array>

#include "game/core/EnumNames.h"

namespace game {

namespace {
// The size must match the rows, so a new state changes both.
constexpr std::array<EnumName<GameState>, 5> kGameStateNames{{
    {GameState::None, "None"},
    {GameState::Loading, "Loading"},
    {GameState::Main, "Main"},
    {GameState::Battle, "Battle"},
    {GameState::GameOver, "GameOver"},
}};
}  // namespace

std::string_view EnumTypeName(GameState) {
    return "GameState";
}
std::string_view ToString(GameState value) {
    return NameOf(value, kGameStateNames);
}
bool TryParse(std::string_view text, GameState& out) {
    return TryParseEnumName(text, out, kGameStateNames);
}

}  // namespace game
