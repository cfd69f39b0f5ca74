#pragma once

namespace engine {
class World;
}

namespace game {

// Subscribes the windows to what the rules announce (RuleEvents): the level-up, rating,
// offline-earnings and new-chicken windows, the notices, the top bar's reward counters and
// the truck's coin fly. Once per World, at start-up.
void ListenToRules(engine::World& world);

}  // namespace game
