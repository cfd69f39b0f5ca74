#pragma once

#include <string_view>

namespace game {

// What a reward pays: a boost that runs for seconds, coins worth seconds of earnings, diamonds.
enum class RewardType { Diamond = 0, AutoCollect = 1, DoubleExp = 2, Coin = 3, None = 4, Item = 5 };

// How a reward record counts: paid on arrival, or a countdown of seconds.
enum class RewardCategory { Once = 0, Time = 1 };

std::string_view EnumTypeName(RewardType);
std::string_view ToString(RewardType value);  // "" for an unnamed value
// By name ignoring letter case, or by the number of a named value; out is left alone on failure.
bool TryParse(std::string_view text, RewardType& out);

std::string_view EnumTypeName(RewardCategory);
std::string_view ToString(RewardCategory value);
bool TryParse(std::string_view text, RewardCategory& out);

}  // namespace game
