#pragma once

#include <nlohmann/json_fwd.hpp>

namespace game {

// Adds the economy's keys to the script driver's state report, each only once its manager has
// started:
//   "coins": 8000, "diamonds": 0, "level": 1, "exp": 0,
//   "coopLevel": 1, "capacity": 8,                      (the current coop's chicken places)
//   "research": [{"index": 1, "level": 1}, ...],        (table order)
//   "boosts": {"AutoCollect": 0, "DoubleExp": 0}        (seconds left)
void WriteEconomyState(nlohmann::json& state);

}  // namespace game
