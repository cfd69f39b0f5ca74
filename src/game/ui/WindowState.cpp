/*
 * Lists the open windows under "windows" in the caller's JSON, as an empty array when no window
 * manager exists.
 */
#include "game/ui/WindowState.h"

#include <nlohmann/json.hpp>

#include "game/ui/WindowMgr.h"

namespace game {

void WriteWindowState(nlohmann::json& state) {
    nlohmann::json list = nlohmann::json::array();
    if (WindowMgr* windows = WindowMgr::InstanceOrNull())
        for (const auto& name : windows->openList()) list.push_back(name);
    state["windows"] = std::move(list);
}

}  // namespace game
