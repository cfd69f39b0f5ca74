/*
 * Says a window can be made only when a World exists with both WindowInfo and the named class
 * registered.
 */
#include "game/ui/WindowAvailability.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/World.h"

namespace game {

bool WindowAvailable(std::string_view windowName) {
    engine::World* world = engine::World::CurrentOrNull();
    return world && world->registry().Has("WindowInfo") &&
           world->registry().Has(std::string(windowName));
}

}  // namespace game
