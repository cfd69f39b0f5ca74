/*
 * Puts a text into a panel that stays hidden until the first notice, then plays its animation. The
 * static Show finds the window and passes the text to Open, or logs it when no window is
 * available.
 */
#include "game/ui/MsgTipWindow.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/motion/Animator.h"
#include "engine/ui/Graphic.h"
#include "game/core/Util.h"
#include "game/ui/WindowAvailability.h"

namespace game {

void MsgTipWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    panel_ = Util::GetChild(root, "imgBG");
    anim_ = Util::GetChildControl<engine::Animator>(root, "imgBG");
    txtContent_ = Util::GetChildControl<engine::Text>(root, "imgBG/txtTitle");
    Util::SetActive(panel_.Get(), false);
}

void MsgTipWindow::Open(const std::string& content) {
    if (engine::Text* text = txtContent_.Get()) text->SetText(content);
    // Normally open since start-up; a notice before that (or after a close) must still show.
    if (!hasOpen()) WindowMgr::Instance().OpenWindow<MsgTipWindow>();
    // InitCtrl left the panel inactive, so it has to be switched on before its animator is told to
    // play.
    Util::SetActive(panel_.Get(), true);
    if (engine::Animator* anim = anim_.Get()) anim->Play(kTipState, 0, 0);
}

void MsgTipWindow::Show(const std::string& content) {
    if (MsgTipWindow* tip = AvailableWindow<MsgTipWindow>()) {
        tip->Open(content);
        return;
    }
    engine::Log::Info("notice: " + content);
}

}  // namespace game
