/*
 * Decides whether a tutorial step may show its pointer by looking for a later step that is running
 * too.
 */
#include "game/ui/GuidePointer.h"

#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"

namespace game {

namespace {
bool Running(GuideMgr& guides, int id) {
    GuideData* step = guides.GetGuideData(static_cast<GuideId>(id));
    return step && step->GuideState() == State::Starting;
}
}  // namespace

bool ShowsGuidePointer(GuideId id) {
    GuideMgr* guides = GuideMgr::InstanceOrNull();
    if (!guides || !Running(*guides, static_cast<int>(id))) return false;
    // With steps 2 and 5 both running, step 2 finds 5 and gets false, while 5 finds nothing later
    // and gets true.
    for (int later = static_cast<int>(id) + 1; later < kGuideIdCount; ++later)
        if (Running(*guides, later)) return false;
    return true;
}

}  // namespace game
