#pragma once

#include "engine/Ref.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// Behind the gear of the top bar: sound and music on or off, the language, and starting over
// (asked once more before the save is cleared).
class SettingsWindow : public BaseWindowWrapper<SettingsWindow> {
  public:
    void InitCtrl() override;
    void OnPreOpen() override;

    void OnBtnSound();
    void OnBtnMusic();
    void OnBtnEnglish();
    void OnBtnChinese();
    void OnBtnStartOver();
    void OnBtnConfirmYes();
    void OnBtnConfirmNo();

  private:
    void Refresh();

    engine::Ref<engine::Button> btnClose_, btnSound_, btnMusic_, btnEnglish_, btnChinese_,
        btnStartOver_, btnYes_, btnNo_;
    engine::Ref<engine::Text> txtSound_, txtMusic_;
    engine::Ref<engine::GameObject> goEnglish_, goChinese_, goConfirm_;
};

}  // namespace game
