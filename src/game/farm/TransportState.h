#pragma once

#include <nlohmann/json_fwd.hpp>

namespace game {

// The workers' and the truck's keys of the script driver's state report:
//   workers [{id, level, unlocked, state}] in table order, state the walking worker's state
//           name (null while not hired);
//   truck   {x, timer, counting}: the truck's x, the dispatch countdown in seconds and whether
//           it runs.
// Each key is left out while its manager does not exist.
void WriteTransportState(nlohmann::json& state);

}  // namespace game
