/*
 * Creates the tutorial steps and hands them out as plain pointers, while guideList_ keeps
 * ownership.
 */
#include "game/economy/GuideMgr.h"

#include <string>

#include "engine/Log.h"

namespace game {

void GuideMgr::Init() {
    if (inited_) {
        engine::Log::Warning("GuideMgr: Init called again; keeping the steps");
        return;
    }
    inited_ = true;
    // The cast relies on the ids running from 0 to 12 without a gap, matching kGuideIdCount; an id
    // outside that range would get no step.
    for (int i = 0; i < kGuideIdCount; ++i) {
        auto id = static_cast<GuideId>(i);
        guideList_.emplace(id, std::make_unique<GuideData>(id));
    }
}

GuideData* GuideMgr::GetGuideData(GuideId id) const {
    auto it = guideList_.find(id);
    if (it != guideList_.end()) return it->second.get();
    if (inited_)
        engine::Log::Error("GuideMgr: no guide step " + std::to_string(static_cast<int>(id)));
    else
        engine::Log::Warning("GuideMgr: guide step " + std::string(ToString(id)) +
                             " asked for before Init");
    return nullptr;
}

}  // namespace game
