#pragma once

#include "game/economy/GuideEnums.h"

namespace game {

// One tutorial pointer on screen at a time. Steps can run side by side (the workers tab is
// still waiting when the first chicken upgrade begins); of those running, the one latest in
// the tutorial's order shows its pointer and the others wait for it to complete.
bool ShowsGuidePointer(GuideId id);

}  // namespace game
