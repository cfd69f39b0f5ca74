#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

// What a player would see as a broken screen: every control (button, toggle) and every text on
// the interface lies whole inside the screen, and none covers another on the same canvas
// unless one holds the other. Elements hidden by a clipping mask (scrolled out of a list), by a
// transparent group or wholly under an opaque image drawn later are left out, and so are
// backdrops, which span the screen's width. Turned elements (a wheel's labels) are checked
// against the screen's edge only. One line
// per fault, naming both elements; empty when the screen is sound.
std::vector<std::string> LayoutProblems(engine::World& world);

}  // namespace app
