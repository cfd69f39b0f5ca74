#pragma once

namespace engine {
class World;
}

namespace game {

// Registers the fly-effect icon, the small interface and scene decoration components and the
// sound players by name, and puts the sound manager into start-up.
void RegisterDecorComponents(engine::World& world);

}  // namespace game
