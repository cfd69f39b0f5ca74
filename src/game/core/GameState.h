#pragma once

#include <string_view>

namespace game {

enum class GameState { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };

std::string_view EnumTypeName(GameState);
std::string_view ToString(GameState value);  // "" for an unnamed value
bool TryParse(std::string_view text, GameState& out);

}  // namespace game
