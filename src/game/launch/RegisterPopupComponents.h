#pragma once

namespace engine {
class World;
}

namespace game {

// Registers the pop-up windows (level-up, offline, flying bonus, new chicken, tasks, spin,
// rating, notices), the task entries, and the fly effects and decoration components they and
// the scene use.
void RegisterPopupComponents(engine::World& world);

}  // namespace game
