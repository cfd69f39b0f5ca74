#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

// Bobs its object round a closed loop about where it started; each one at its own pace, so a
// group of them drifts out of step.
//   {"type": "BoatProxy", "offsetXYZ": [0.2, 0.05, 0.1]}
class BoatProxy : public engine::Component {
  public:
    engine::Vec3 offsetXYZ{0, 0, 0};

    float speed() const { return speed_; }
    float timer() const { return timer_; }
    const engine::Vec3& originalPos() const { return originalPos_; }

    void Load(const nlohmann::json& values) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    float speed_ = 1;
    engine::Vec3 originalPos_{0, 0, 0};
    float timer_ = 0;
};

}  // namespace game
