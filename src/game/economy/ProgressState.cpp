/*
 * Writes tutorial states and task progress into the caller's JSON object. Both keys are set in
 * either case, so a reader finds empty containers instead of missing keys.
 */
#include "game/economy/ProgressState.h"

#include <string>

#include <nlohmann/json.hpp>

#include "game/economy/GuideMgr.h"
#include "game/economy/TaskMgr.h"

namespace game {

void WriteProgressState(nlohmann::json& state) {
    nlohmann::json guide = nlohmann::json::object();
    if (auto* guides = GuideMgr::InstanceOrNull())
        for (const auto& [id, step] : guides->guideList())
            guide[std::string(ToString(id))] = std::string(ToString(step->GuideState()));
    state["guide"] = std::move(guide);

    nlohmann::json shown = nlohmann::json::array();
    nlohmann::json all = nlohmann::json::array();
    if (auto* tasks = TaskMgr::InstanceOrNull()) {
        // Only the ids go in here, in the order of ShowList; state and progress are looked up by
        // id in "all".
        for (const TaskData* task : tasks->ShowList()) shown.push_back(task->TaskId());
        for (const auto& task : tasks->taskDataList())
            all.push_back({{"id", task->TaskId()},
                           {"state", std::string(ToString(task->GetTaskState()))},
                           {"num", task->TaskNum.Value()}});
    }
    // Each inner pair starts with a string, which makes the JSON library build an object here and
    // not an array.
    state["tasks"] = {{"shown", std::move(shown)}, {"all", std::move(all)}};
}

}  // namespace game
