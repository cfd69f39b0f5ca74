#pragma once

#include <nlohmann/json_fwd.hpp>

namespace game {

// Adds "windows": the open windows' class names, bottom to top.
void WriteWindowState(nlohmann::json& state);

}  // namespace game
