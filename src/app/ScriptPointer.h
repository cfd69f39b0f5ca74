#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {
class World;
}

namespace app {

// The script driver's finger: `tap` and `drag` at screen pixels as the script writes them (origin
// top left, y down), `tapw` and `dragw` at floor points (X, 0, Z) as the main camera sees them.
// The finger goes to the engine's pointer (origin bottom left, y up); each returns "" on
// success, else the reason, and feeds nothing when it refuses.
class ScriptPointer {
  public:
    // runFrame advances the game by one frame.
    ScriptPointer(engine::World& world, std::function<void()> runFrame);

    // Press, release and click in one frame.
    std::string Tap(bool floorPoint, double x, double y);
    // A press at the first point, steps moves one frame apart along the line to the second,
    // then the release there: steps + 2 frames.
    std::string Drag(bool floorPoint, double x1, double y1, double x2, double y2, int steps);

    // The engine's screen point for a script point; "" or the reason it has none.
    std::string ToScreen(bool floorPoint, double x, double y, engine::Vec2& out) const;

  private:
    engine::World& world_;
    std::function<void()> runFrame_;
};

}  // namespace app
