/*
 * Reports the size of the world it is bound to and stores the sleep setting, replacing unknown
 * negative timeouts.
 */
#include "engine/camera/Screen.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

Screen::Screen() : world_(World::CurrentOrNull()) {}

Screen& Screen::Of(World& world) {
    Screen& screen = world.Service<Screen>();
    // Bound again on each call, since the constructor takes whichever world is current, perhaps
    // not this one.
    screen.world_ = &world;
    return screen;
}

int Screen::width() const {
    // Without a world the size is 0.
    return world_ ? world_->screenWidth() : 0;
}

int Screen::height() const {
    return world_ ? world_->screenHeight() : 0;
}

void Screen::SetSleepTimeout(int value) {
    if (value < kSystemSetting) {
        Log::Warning("Screen sleep timeout " + std::to_string(value) +
                     " is not a number of seconds, never-sleep or the system setting; "
                     "using the system setting");
        value = kSystemSetting;
    }
    sleepTimeout_ = value;
}

}  // namespace engine
