/*
 * Copies the current figures of four managers into a JSON object owned by the caller. Each block
 * stands alone, so a manager that is absent or not ready costs its own keys and leaves the others
 * in place.
 */
#include "game/economy/EconomyState.h"

#include <nlohmann/json.hpp>

#include "game/economy/CoopMgr.h"
#include "game/economy/GameMgr.h"
#include "game/economy/ResearchMgr.h"
#include "game/economy/RewardMgr.h"

namespace game {

void WriteEconomyState(nlohmann::json& state) {
    if (GameMgr* game = GameMgr::InstanceOrNull(); game && game->isInit()) {
        state["coins"] = game->Coin().Value();
        state["diamonds"] = game->Diamond().Value();
        state["level"] = game->Level().Value();
        state["exp"] = game->Exp().Value();
    }
    // The pointer is tested instead of isInit() because it stays null after Init when the coop
    // table is empty.
    if (CoopMgr* coop = CoopMgr::InstanceOrNull(); coop && coop->CurCoopData()) {
        state["coopLevel"] = coop->CurCoopData()->Level();
        state["capacity"] = coop->CurCoopData()->GetChickenCapacity();
    }
    if (ResearchMgr* research = ResearchMgr::InstanceOrNull(); research && research->isInit()) {
        nlohmann::json lines = nlohmann::json::array();
        for (const auto& data : research->UpgradeList())
            lines.push_back({{"index", data->RefData().Index}, {"level", data->Level()}});
        state["research"] = std::move(lines);
    }
    if (RewardMgr* rewards = RewardMgr::InstanceOrNull(); rewards && rewards->isInit()) {
        nlohmann::json boosts = nlohmann::json::object();
        for (RewardType type : {RewardType::AutoCollect, RewardType::DoubleExp})
            if (RewardData* data = rewards->GetRewardData(type))
                boosts[std::string(ToString(type))] = data->RewardValue();
        state["boosts"] = std::move(boosts);
    }
}

}  // namespace game
