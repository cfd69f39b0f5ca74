#pragma once

#include "game/ui/BaseWindowWrapper.h"

namespace game {

// Covers the screen while the game starts; closed when initialisation ends.
class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {};

}  // namespace game
