#pragma once

#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/economy/ResearchData.h"
#include "game/refdata/EnumResearchItem.h"

namespace game {

// The research lines of the research table, in table order, and what research adds to each
// farm quantity.
//
//     float eggFactor = 1 + ResearchMgr::Instance().GetGainAdd(EnumResearchItem::EggValue);
class ResearchMgr : public Singleton<ResearchMgr> {
  public:
    // One record per row of the loaded research table. Once per run; a second call is refused
    // with a warning.
    void Init();
    // Nothing happens per frame; kept for the frame order.
    void Tick() {}
    bool isInit() const { return isInit_; }

    const std::vector<std::unique_ptr<ResearchData>>& UpgradeList() const { return upgradeList_; }
    // The first line of that item, or null.
    ResearchData* GetUpgradeData(EnumResearchItem item) const;
    // The sum of the gains of every line of that item; 0 when there is none.
    float GetGainAdd(EnumResearchItem item) const;

  private:
    bool isInit_ = false;
    std::vector<std::unique_ptr<ResearchData>> upgradeList_;
};

}  // namespace game
