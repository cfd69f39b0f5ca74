#pragma once

#include "engine/Math.h"

namespace game {

// The colours several parts of the farm share, made from their hex text on each read so that
// no static outlives a World or depends on start-up order.
struct GameConst {
    static engine::Color ColorCyan();    // selection circles
    static engine::Color ColorYellow();  // drag marker over a chicken it can merge with
    static engine::Color ColorRed();     // drag marker over a chicken it cannot merge with
    static engine::Color ColorNestYellow();
    static engine::Color ColorNestGrey();
    static engine::Color ColorGreenFill();  // laying fill of a chicken that is not an auto-layer
    static engine::Color ColorBlueFill();   // laying fill of an auto-laying chicken
};

}  // namespace game
