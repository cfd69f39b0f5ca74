#pragma once

#include <nlohmann/json_fwd.hpp>

namespace game {

// Adds the tutorial and task keys to the script driver's state report:
//   "guide": {"Merge": "Completed", ...}
//   "tasks": {"shown": [TaskID...], "all": [{"id": 1, "state": "Start", "num": 2}, ...]}
// Empty while their managers have not started.
void WriteProgressState(nlohmann::json& state);

}  // namespace game
