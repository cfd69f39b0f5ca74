#pragma once

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class CanvasScaler;
}

namespace game {

// On screens close to square (width / height of 0.7 or more: tablets, landscape windows) the
// interface below this object scales to the screen's height instead of its width, so it fits top
// to bottom. The desktop window can change shape, so a narrower shape gets the authored match back.
class IpadFit : public engine::Component {
  public:
    static constexpr float MinAspect = 0.7f;

    // Applies the fit now (Awake calls it).
    void Apply();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    // Each scaler below, with the match it was authored with.
    std::vector<std::pair<engine::Ref<engine::CanvasScaler>, float>> scalers_;
    int fittedWidth_ = -1, fittedHeight_ = -1;
};

}  // namespace game
