#pragma once

#include <map>
#include <memory>

#include "game/core/Singleton.h"
#include "game/economy/GuideData.h"

namespace game {

// The tutorial steps. It holds no sequencing: the game starts and completes each step where
// its moment comes.
//
//     if (auto* step = GuideMgr::Instance().GetGuideData(GuideId::HatchBtn))
//         step->TryCompleteGuide();
class GuideMgr : public Singleton<GuideMgr> {
  public:
    // One step per GuideId, read from storage. Runs once; a second call only logs.
    void Init();
    bool inited() const { return inited_; }

    // The step; null before Init (with a warning) or for an unnamed id (with an error).
    GuideData* GetGuideData(GuideId id) const;
    const std::map<GuideId, std::unique_ptr<GuideData>>& guideList() const { return guideList_; }

  private:
    std::map<GuideId, std::unique_ptr<GuideData>> guideList_;
    bool inited_ = false;
};

}  // namespace game
