/*
 * Runs the settings window: switches for sound and music, the choice between two languages, and a
 * guarded start-over. The window keeps no copy of the settings. A click changes the setting where
 * it lives, then Refresh reads the state back and redraws the switches and language marks.
 * Starting over takes two steps: the first button only shows the question panel, and its Yes
 * button asks the World to start over.
 */
#include "game/ui/SettingsWindow.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/effects/SoundMgr.h"
#include "game/refdata/RefLanguage.h"
#include "game/ui/UiFormat.h"

namespace game {

namespace {
// Looks the button up by path, keeps it in the member and hooks up its click. A button that isn't
// found is skipped, so a layout lacking one still opens.
void Connect(engine::Ref<engine::Button>& button, engine::GameObject* root, const char* path,
             SettingsWindow* window, void (SettingsWindow::*handler)()) {
    button = Util::GetChildControl<engine::Button>(root, path);
    if (auto* b = button.Get()) b->onClick.Add(window, handler);
}

// The label and the button are handled separately, so either may be null without stopping the
// other from being updated.
void ShowSwitch(engine::Text* text, engine::Button* button, bool on) {
    ui::SetText(text, on ? "On" : "Off");
    if (auto* image = button ? button->gameObject()->GetComponent<engine::Image>() : nullptr)
        image->SetSprite(on ? "button_green" : "button_grey");
}
}  // namespace

void SettingsWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    Connect(btnClose_, root, "Root/BG/btnClose", this, &SettingsWindow::CloseWindow);
    Connect(btnSound_, root, "Root/BG/Sound/btn", this, &SettingsWindow::OnBtnSound);
    Connect(btnMusic_, root, "Root/BG/Music/btn", this, &SettingsWindow::OnBtnMusic);
    Connect(btnEnglish_, root, "Root/BG/Language/btnEnglish", this, &SettingsWindow::OnBtnEnglish);
    Connect(btnChinese_, root, "Root/BG/Language/btnChinese", this, &SettingsWindow::OnBtnChinese);
    Connect(btnStartOver_, root, "Root/BG/btnStartOver", this, &SettingsWindow::OnBtnStartOver);
    Connect(btnYes_, root, "Root/Confirm/BG/btnYes", this, &SettingsWindow::OnBtnConfirmYes);
    Connect(btnNo_, root, "Root/Confirm/BG/btnNo", this, &SettingsWindow::OnBtnConfirmNo);
    txtSound_ = Util::GetChildControl<engine::Text>(root, "Root/BG/Sound/btn/txt");
    txtMusic_ = Util::GetChildControl<engine::Text>(root, "Root/BG/Music/btn/txt");
    goEnglish_ = Util::GetChild(root, "Root/BG/Language/btnEnglish/Selected");
    goChinese_ = Util::GetChild(root, "Root/BG/Language/btnChinese/Selected");
    goConfirm_ = Util::GetChild(root, "Root/Confirm");
}

// The question may have been left showing when the window last closed, so it is hidden before each
// opening.
void SettingsWindow::OnPreOpen() {
    Util::SetActive(goConfirm_.Get(), false);
    Refresh();
}

// Without a sound manager both switches read Off. Any language other than simplified Chinese is
// marked as English, so exactly one mark is chosen.
void SettingsWindow::Refresh() {
    SoundMgr* sound = SoundMgr::InstanceOrNull();
    ShowSwitch(txtSound_.Get(), btnSound_.Get(), sound && sound->soundOn());
    ShowSwitch(txtMusic_.Get(), btnMusic_.Get(), sound && sound->musicOn());
    bool chinese = RefLanguage::curLang() == Language::ChineseSimplified;
    Util::SetActive(goEnglish_.Get(), !chinese);
    Util::SetActive(goChinese_.Get(), chinese);
}

void SettingsWindow::OnBtnSound() {
    if (SoundMgr* sound = SoundMgr::InstanceOrNull()) sound->SetSoundOn(!sound->soundOn());
    Refresh();
}

void SettingsWindow::OnBtnMusic() {
    // The music switch is the bus's: whoever plays music follows it.
    SoundMgr* sound = SoundMgr::InstanceOrNull();
    // The message carries the mute flag, the opposite of the state wanted: with music on it sends
    // true to silence it, with music off it sends false.
    bool mute = sound && sound->musicOn();
    Send::SendMsg(SendType::MusicStateChange, mute);
    Refresh();
}

void SettingsWindow::OnBtnEnglish() {
    RefLanguage::SetCurLang(Language::English);
    Refresh();
}

void SettingsWindow::OnBtnChinese() {
    RefLanguage::SetCurLang(Language::ChineseSimplified);
    Refresh();
}

void SettingsWindow::OnBtnStartOver() {
    Util::SetActive(goConfirm_.Get(), true);
}

void SettingsWindow::OnBtnConfirmNo() {
    Util::SetActive(goConfirm_.Get(), false);
}

void SettingsWindow::OnBtnConfirmYes() {
    if (!goConfirm_ || !goConfirm_->activeSelf()) return;  // only from the question
    // Hiding the question first makes a second click on Yes fail the test above, so one question
    // leads to one request.
    Util::SetActive(goConfirm_.Get(), false);
    engine::Log::Info("settings: starting over");
    world().RequestStartOver();
}

}  // namespace game
