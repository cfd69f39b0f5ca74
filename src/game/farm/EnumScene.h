#pragma once

#include <string_view>

#include "engine/Callback.h"

namespace game {

// The two views of the farm: the coop where the game is played, and the hatching stage.
enum class EnumScene { Coop = 0, Hatch = 1 };

std::string_view EnumTypeName(EnumScene);
std::string_view ToString(EnumScene value);  // "" for an unnamed value
// By name ignoring letter case, or by the number of a named value; out is left alone on failure.
bool TryParse(std::string_view text, EnumScene& out);

// The farm's current scene and its change notification, one per World (get it with
// world.Service<SceneChange>()). The scene manager owns the value and invokes the notification;
// cameras and windows listen. It exists before the scene manager is initialised, so listeners
// set up earlier in start-up can subscribe.
struct SceneChange {
    EnumScene current = EnumScene::Coop;
    engine::Callback<EnumScene> OnSceneChange;
};

}  // namespace game
