/*
 * Copies the workers' and the truck's current state into a JSON report without changing either.
 */
#include "game/farm/TransportState.h"

#include <nlohmann/json.hpp>
#include <string>

#include "game/farm/SceneMgr.h"
#include "game/farm/Worker.h"
#include "game/farm/WorkerData.h"
#include "game/farm/WorkerMgr.h"

namespace game {

void WriteTransportState(nlohmann::json& state) {
    if (WorkerMgr* workers = WorkerMgr::InstanceOrNull()) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& data : workers->WorkerDataList()) {
            // Pairs that start with a string make this brace list a JSON object. The state member
            // is set up as null first, so it is present even when FindWorker returns nothing.
            nlohmann::json entry{{"id", data->Id()},
                                 {"level", data->Level()},
                                 {"unlocked", data->IsUnlock().Value()},
                                 {"state", nullptr}};
            if (Worker* worker = workers->FindWorker(*data))
                entry["state"] = std::string(ToString(worker->WorkerState()));
            list.push_back(std::move(entry));
        }
        state["workers"] = std::move(list);
    }
    if (SceneMgr* scene = SceneMgr::InstanceOrNull()) {
        state["truck"] = {
            {"x", scene->CarX()}, {"timer", scene->carTimer()}, {"counting", scene->isCome()}};
    }
}

}  // namespace game
