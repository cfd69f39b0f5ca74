#pragma once

#include "engine/Ref.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
}

namespace game {

// "Enjoying the farm?": yes sends the player to rate the game, no just closes. Opened by the
// rating manager after a level-up.
class RateWindow : public BaseWindowWrapper<RateWindow> {
  public:
    void InitCtrl() override;

    void OnBtnYes();
    void OnBtnNo();

  private:
    engine::Ref<engine::Button> btnYes_, btnNo_;
};

}  // namespace game
