/*
 * Turns script coordinates into engine screen points and plays taps and drags through the engine's
 * input, with the frame callback stepping the game. Both gestures convert all their points before
 * touching the input, so a refused gesture leaves no half-finished press behind.
 */
#include "app/ScriptPointer.h"

#include <cmath>
#include <sstream>

#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"

namespace app {

namespace {
std::string Point(double x, double y) {
    std::ostringstream s;
    s << x << ' ' << y;
    return s.str();
}
}  // namespace

ScriptPointer::ScriptPointer(engine::World& world, std::function<void()> runFrame)
    : world_(world), runFrame_(std::move(runFrame)) {}

std::string ScriptPointer::ToScreen(bool floorPoint, double x, double y, engine::Vec2& out) const {
    const double w = world_.screenWidth(), h = world_.screenHeight();
    // Flips y between the two origins: on a screen 600 high, script y 100 becomes 500. Floor
    // points overwrite both values below.
    double sx = x, sy = h - y;
    std::string what = Point(x, y);
    if (floorPoint) {
        engine::Camera* camera = engine::Camera::Main(world_);
        if (!camera) return "no main camera sees the farm";
        glm::dvec3 s = camera->WorldToScreenPointD({x, 0.0, y});
        what = "the floor point " + what;
        // Written as a negated comparison so that a NaN depth is refused too.
        if (!(s.z > 0)) return what + " is behind the camera";
        sx = s.x;
        sy = s.y;
    }
    // NaN fails every ordered comparison, so the range tests alone would let it through. The edges
    // themselves count as on screen.
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx < 0 || sy < 0 || sx > w || sy > h)
        return what + " is off screen";
    out = engine::Vec2(static_cast<float>(sx), static_cast<float>(sy));
    return {};
}

std::string ScriptPointer::Tap(bool floorPoint, double x, double y) {
    engine::Vec2 p;
    if (std::string error = ToScreen(floorPoint, x, y, p); !error.empty()) return error;
    auto& input = world_.Service<engine::Input>();
    input.PointerDown(p);
    input.PointerUp(p);
    if (runFrame_) runFrame_();
    return {};
}

std::string ScriptPointer::Drag(bool floorPoint, double x1, double y1, double x2, double y2,
                                int steps) {
    if (steps < 1) return "N must be at least 1";
    engine::Vec2 from, to;
    if (std::string error = ToScreen(floorPoint, x1, y1, from); !error.empty()) return error;
    if (std::string error = ToScreen(floorPoint, x2, y2, to); !error.empty()) return error;
    auto& input = world_.Service<engine::Input>();
    input.PointerDown(from);
    if (runFrame_) runFrame_();
    for (int i = 1; i <= steps; ++i) {
        // Straight on the screen: the camera's view of a floor line is a line too.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        // With 4 steps the moves land at 1/4, 1/2 and 3/4 of the way. The last takes the end point
        // itself, so rounding cannot part it from the release.
        input.PointerMove(i == steps ? to : from + (to - from) * t);
        if (runFrame_) runFrame_();
    }
    input.PointerUp(to);
    if (runFrame_) runFrame_();
    return {};
}

}  // namespace app
