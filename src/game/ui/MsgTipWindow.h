#pragma once

#include <string>

#include "engine/Ref.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The short notice that rises over the farm and fades ("Cash is not enough!"). Opened with the
// farm's windows and never closed; callers only hand it a text.
//
//     MsgTipWindow::Show("The advertisement is not ready!");
class MsgTipWindow : public BaseWindowWrapper<MsgTipWindow> {
  public:
    static constexpr const char* kTipState = "tipWindow";
    static constexpr float kShowTime = 1.6f;  // the rise and fade of one notice

    static constexpr const char* kNoCash = "Cash is not enough!";
    static constexpr const char* kNoDiamond = "Diamond is not enough!";
    static constexpr const char* kChickenFull = "Chicken is full!\nPlease upgrade the coop.";
    static constexpr const char* kAdNotReady = "The advertisement is not ready!";

    // Shows content, restarting the notice when one is still on screen.
    void Open(const std::string& content);
    // The same from anywhere; in a World without windows the notice only goes to the log.
    static void Show(const std::string& content);

    engine::GameObject* panel() const { return panel_.Get(); }
    engine::Text* txtContent() const { return txtContent_.Get(); }

    void InitCtrl() override;

  private:
    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Animator> anim_;
    engine::Ref<engine::Text> txtContent_;
};

}  // namespace game
