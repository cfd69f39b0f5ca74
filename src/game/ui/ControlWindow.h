#pragma once

#include "engine/Ref.h"
#include "game/farm/EnumScene.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class GameObject;
}

namespace game {

class InputProxy;

// The full-screen layer under the other windows that takes the player's touches on the farm.
// Its child "InputProxy" is a clear raycast target; the farm's touch input rides on it, and it
// is active only while the farm scene is shown.
class ControlWindow : public BaseWindowWrapper<ControlWindow> {
  public:
    engine::GameObject* inputObject() const { return input_.Get(); }
    InputProxy* input() const { return proxy_.Get(); }

    void InitCtrl() override;
    void OnOpen() override;

  protected:
    void OnDestroy() override;

  private:
    void OnSceneChange(EnumScene scene);

    engine::Ref<engine::GameObject> input_;
    engine::Ref<InputProxy> proxy_;
};

}  // namespace game
