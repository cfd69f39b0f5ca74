#pragma once

namespace engine {
class World;
}

namespace game {

// Registers the window framework's, the windows' and the list items' component types by name
// (so window assets can carry them), and lets start-up open the loading window.
void RegisterWindowComponents(engine::World& world);

}  // namespace game
