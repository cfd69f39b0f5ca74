/*
 * Reads the running farm through ChickenMgr and writes it as plain JSON values under fixed keys.
 * Everything happens in one pass that changes nothing on the farm. Lists are built locally and
 * then moved into the report.
 */
#include "game/farm/FarmState.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggBox.h"
#include "game/farm/EggEntity.h"
#include "game/farm/Gift.h"

namespace game {

void WriteFarmState(nlohmann::json& state) {
    ChickenMgr* mgr = ChickenMgr::InstanceOrNull();
    // Before the manager is initialised the keys are left out altogether, so a reader must tell a
    // missing key from a zero.
    if (!mgr || !mgr->isInit()) return;
    state["highestType"] = mgr->HighestType().Value();
    state["chickenCount"] = mgr->ChickenCount();
    state["hatchQueue"] = mgr->readyToCreateChicken();
    nlohmann::json gifts = nlohmann::json::array();
    nlohmann::json giftSpots = nlohmann::json::array();
    // Both arrays are filled in the same pass, so gifts[i] and giftSpots[i] describe the same
    // gift.
    for (const Gift* g : mgr->giftList()) {
        gifts.push_back(g->Type);
        engine::Vec3 p = g->transform().position();
        giftSpots.push_back({{"type", g->Type}, {"x", p.x}, {"z", p.z}, {"landed", g->Landed()}});
    }
    state["gifts"] = std::move(gifts);
    state["giftSpots"] = std::move(giftSpots);
    // Reported apart from hatchQueue, whereas the farm save joins the two lists.
    state["hatching"] = mgr->population().hatching();

    nlohmann::json chickens = nlohmann::json::array();
    for (const ChickenEntity* c : mgr->allChickenEntityList()) {
        engine::Vec3 p = c->transform().position();
        chickens.push_back({{"type", c->Type()},
                            {"x", p.x},
                            {"y", p.y},
                            {"z", p.z},
                            {"state", std::string(ToString(c->ChickenState()))}});
    }
    state["chickens"] = std::move(chickens);

    nlohmann::json eggs = nlohmann::json::array();
    for (const EggEntity* e : mgr->CoopEggList()) {
        engine::Vec3 p = e->transform().position();
        eggs.push_back({{"type", e->Type()}, {"value", e->Value()}, {"x", p.x}, {"z", p.z}});
    }
    state["eggs"] = std::move(eggs);

    const EggBox* box = mgr->curEggBox();
    // Having no open box reads the same as an empty one: 0.
    state["boxEggs"] = box ? static_cast<int>(box->EggList.size()) : 0;
    state["packedBoxes"] = static_cast<int>(mgr->eggBoxList().size());
    state["boxValue"] = mgr->GetAllBoxValue();
    state["earnPerSec"] = mgr->GetEarnPerSec();
    nlohmann::json levels = nlohmann::json::array();
    // The entry for a type sits at index type - 1, so type 3 is at index 2. A type without data
    // still adds a 0, which keeps the later entries in place.
    for (int type = 1; type <= ChickenMgr::MaxType; ++type) {
        const ChickenData* d = mgr->GetChickenData(type);
        levels.push_back(d ? d->Level().Value() : 0);
    }
    state["chickenLevels"] = std::move(levels);
}

}  // namespace game
