#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// One swaying tree: its own speeds, reach and heading, drawn once from the swinger's tuning.
struct SwingingTree {
    engine::Ref<engine::GameObject> tree;
    float speedX = 0, speedY = 0;
    float maxAngleX = 0, maxAngleY = 0;
    float direction = 0;
};

// Sways every child (a tree) back and forth about x, each a little differently; about y as well
// when enableYAxisSwinging is on, else the tree keeps its heading.
//   {"type": "TreeSwinger", "swingSpeedX": 1.2, "swingSpeedRandomnessX": 0.3,
//    "swingMaxAngleX": 4, "swingMaxAngleRandomnessX": 1, "direction": 0,
//    "directionRandomness": 180, "enableYAxisSwinging": false, ...}
class TreeSwinger : public engine::Component {
  public:
    float swingSpeedX = 1, swingSpeedRandomnessX = 0;
    float swingSpeedY = 1, swingSpeedRandomnessY = 0;
    float swingMaxAngleX = 3, swingMaxAngleRandomnessX = 0;
    float swingMaxAngleY = 3, swingMaxAngleRandomnessY = 0;
    float direction = 0, directionRandomness = 0;
    bool enableYAxisSwinging = false;

    const std::vector<SwingingTree>& trees() const { return trees_; }

    void Load(const nlohmann::json& values) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    std::vector<SwingingTree> trees_;
};

}  // namespace game
