#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

// Turns its object steadily about its own axes: Direct x Speed degrees per second.
//   {"type": "RotateSelfProxy", "Speed": 80, "Direct": [0, 0, -1]}
class RotateSelfProxy : public engine::Component {
  public:
    float Speed = 80;
    engine::Vec3 Direct{0, 0, -1};

    void Load(const nlohmann::json& values) override;

  protected:
    void Update() override;
};

}  // namespace game
