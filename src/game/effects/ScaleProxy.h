#pragma once

#include "engine/Component.h"

namespace game {

// A gentle pulse: the object grows to maxScale and shrinks to minScale, again and again, at
// speed scale units per second.
//   {"type": "ScaleProxy", "minScale": 0.9, "maxScale": 1.1, "speed": 0.5}
class ScaleProxy : public engine::Component {
  public:
    float maxScale = 1;
    float minScale = 1;
    float speed = 1;
    bool isScale = true;  // growing

    float timer() const { return timer_; }

    void Load(const nlohmann::json& values) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    float timer_ = 1;
};

}  // namespace game
