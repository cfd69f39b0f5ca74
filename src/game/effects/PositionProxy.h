#pragma once

#include "engine/Component.h"

namespace game {

// Keeps its object facing along the world's forward axis, whatever its parents do (labels
// over turning objects).
class PositionProxy : public engine::Component {
  public:
    void Adjust();

  protected:
    void Awake() override { Adjust(); }
};

}  // namespace game
