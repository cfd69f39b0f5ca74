#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Camera;
}

namespace game {

// Keeps what a camera shows across the width when the screen's shape differs from the design
// format: the orthographic size, or the field of view together with the height of the camera's
// parent, scale with the ratio of the design's aspect to the screen's. Runs once, when the object
// starts. Values come from the scene object:
//   {"type": "Camera3DScale", "isOrthographic": false, "designWidth": 750, "designHeight": 1334,
//    "initFieldOfView": 40, "initOrthographicSize": 5, "heightFactor": 0, "myCamera": "Cam"}
// "myCamera" is a path from this object to the camera's object; without it the camera on this
// object is used.
class Camera3DScale : public engine::Component {
  public:
    // On iPads the parent is put at this height instead.
    static constexpr float IpadHeight = 12.7f;

    bool isOrthographic = false;
    float designWidth = 750;
    float designHeight = 1334;
    float initFieldOfView = 60;
    float initOrthographicSize = 5;
    float heightFactor = 0;
    std::string myCamera;

    // Applies the fit now (Start calls it).
    void Apply();

    void Load(const nlohmann::json& values) override;

  protected:
    void Start() override;

  private:
    engine::Camera* TargetCamera();
};

}  // namespace game
