/*
 * Turns each row of the research table into one owned record and answers questions about an item
 * by walking those records in table order. Until Init has run the list is empty, so lookups give
 * null and gains give 0.
 */
#include "game/economy/ResearchMgr.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "game/refdata/RefDataMgr.h"

namespace game {

void ResearchMgr::Init() {
    if (isInit_) {
        engine::Log::Warning("ResearchMgr: Init called again; ignored");
        return;
    }
    isInit_ = true;
    const auto& table = engine::World::Current().Service<RefDataMgr>().Research();
    if (table.Empty()) engine::Log::Warning("ResearchMgr: the research table has no row");
    for (const RefResearch& row : table.Rows())
        upgradeList_.push_back(std::make_unique<ResearchData>(row));
}

ResearchData* ResearchMgr::GetUpgradeData(EnumResearchItem item) const {
    for (const auto& data : upgradeList_)
        if (data->RefData().ResearchItem == item) return data.get();
    return nullptr;
}

// Gains of one item add up and do not multiply: two lines giving 0.5 and 0.25 yield 0.75.
float ResearchMgr::GetGainAdd(EnumResearchItem item) const {
    float sum = 0;
    for (const auto& data : upgradeList_)
        if (data->RefData().ResearchItem == item) sum += data->GetGainAdd();
    return sum;
}

}  // namespace game
