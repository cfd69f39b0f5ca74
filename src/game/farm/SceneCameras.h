#pragma once

#include "engine/Ref.h"

namespace engine {
class Camera;
}

namespace game {

// The cameras the farm's rules look through, one per World (world.Service<SceneCameras>()):
// the main one aims the finger's sweep and turns labels to the viewer, the farm camera turns
// the workers' bars. The camera manager keeps them; both are empty until it has found them.
struct SceneCameras {
    engine::Ref<engine::Camera> main;
    engine::Ref<engine::Camera> coop;
};

}  // namespace game
