#pragma once

#include "engine/Component.h"

namespace game {

// On screens close to square (width / height of 0.7 or more, tablets) the interface below this
// object scales to the screen's height instead of its width, so it fits top to bottom.
class IpadFit : public engine::Component {
  public:
    static constexpr float MinAspect = 0.7f;

    // Applies the fit now (Awake calls it).
    void Apply();

  protected:
    void Awake() override;
};

}  // namespace game
