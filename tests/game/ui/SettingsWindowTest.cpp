/*
 * Exercises the settings window through taps on its real controls, then checks the state behind
 * them: the sound manager's flags and audio sources, the current language and the world's
 * start-over request. The fixture reaches the window from the top bar's button, so each of its
 * tests begins with settings open. The last test does without the fixture, because it needs two
 * games in turn on one preference store.
 */
#include <gtest/gtest.h>

#include "game/effects/AudioSource.h"
#include "game/effects/SoundMgr.h"
#include "game/refdata/RefLanguage.h"
#include "game/ui/PopupTestSupport.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {
namespace {

class SettingsWindowTest : public testing::PopupTest {
  protected:
    void SetUp() override {
        // The base starts the game and its event system, without which the tap below would have
        // nothing to land on.
        PopupTest::SetUp();
        game.Seconds(1);  // the loading window fades out over the farm
        Tap(TopDataWindow::Instance(), "Root/up/btnSetting");
        game.Seconds(0.5f);
        ASSERT_TRUE(game.IsOpen("SettingsWindow"));
    }
    SettingsWindow* Window() { return SettingsWindow::Instance(); }
    SoundMgr& Sound() { return *SoundMgr::InstanceOrNull(); }
};

TEST_F(SettingsWindowTest, SwitchesTurnSoundAndMusicOffAndOnAgain) {
    EXPECT_TRUE(Sound().soundOn());
    EXPECT_EQ(TextOf(Window(), "Root/BG/Sound/btn/txt"), "On");
    // Both the flag and the source's mute are checked, since the switch has to change the setting
    // and what is heard.
    Tap(Window(), "Root/BG/Sound/btn");
    EXPECT_FALSE(Sound().soundOn());
    EXPECT_TRUE(Sound().sound()->mute);
    EXPECT_EQ(TextOf(Window(), "Root/BG/Sound/btn/txt"), "Off");

    Tap(Window(), "Root/BG/Music/btn");
    EXPECT_FALSE(Sound().musicOn());
    EXPECT_TRUE(Sound().music()->mute);
    EXPECT_EQ(TextOf(Window(), "Root/BG/Music/btn/txt"), "Off");
    // Music makes the full round trip, off and on; sound above is only switched off.
    Tap(Window(), "Root/BG/Music/btn");
    EXPECT_TRUE(Sound().musicOn());
    EXPECT_FALSE(Sound().music()->mute);
}

TEST_F(SettingsWindowTest, TheLanguageButtonsSwitchAndMarkTheChoice) {
    EXPECT_TRUE(Shown(Window(), "Root/BG/Language/btnEnglish/Selected"));
    // The new mark must appear and the old one go, so that a single language shows as chosen.
    Tap(Window(), "Root/BG/Language/btnChinese");
    EXPECT_EQ(RefLanguage::curLang(), Language::ChineseSimplified);
    EXPECT_TRUE(Shown(Window(), "Root/BG/Language/btnChinese/Selected"));
    EXPECT_FALSE(Shown(Window(), "Root/BG/Language/btnEnglish/Selected"));
    Tap(Window(), "Root/BG/Language/btnEnglish");
    EXPECT_EQ(RefLanguage::curLang(), Language::English);
}

TEST_F(SettingsWindowTest, StartingOverAsksFirstAndOnlyYesRequestsIt) {
    EXPECT_FALSE(Shown(Window(), "Root/Confirm"));
    Tap(Window(), "Root/BG/btnStartOver");
    ASSERT_TRUE(Shown(Window(), "Root/Confirm"));
    Tap(Window(), "Root/Confirm/BG/btnNo");
    EXPECT_FALSE(Shown(Window(), "Root/Confirm"));
    EXPECT_FALSE(world().startOverRequested());

    // No has hidden the question, so it must be raised again before Yes can be tapped.
    Tap(Window(), "Root/BG/btnStartOver");
    Tap(Window(), "Root/Confirm/BG/btnYes");
    EXPECT_TRUE(world().startOverRequested());
}

// Esc closes the topmost window through its own close button, and nothing when no window
// shows one (the farm screen itself stays).
TEST_F(SettingsWindowTest, EscClosesTheTopWindowThroughItsCloseButton) {
    // The result tells whether a close button was found to press: true with settings open, false
    // once only the farm screen is left.
    EXPECT_TRUE(WindowMgr::Instance().PressTopClose());
    game.Seconds(0.5f);
    EXPECT_FALSE(game.IsOpen("SettingsWindow"));
    EXPECT_FALSE(WindowMgr::Instance().PressTopClose());
    EXPECT_TRUE(game.IsOpen("MainWindow"));
}

TEST(SettingsStored, TheSwitchesAreKeptAcrossARestart) {
    // Declared outside the block so that what the first game saved is still there for the second.
    platform::MemoryPreferenceStore store;
    {
        // The block destroys this game before the next is built, so InstanceOrNull below finds the
        // second game's sound manager.
        testing::UiGame first(store);
        ASSERT_TRUE(first.Start());
        SoundMgr::InstanceOrNull()->SetSoundOn(false);
        SoundMgr::InstanceOrNull()->SetMusicOn(false);
        first.world().SendQuit();
    }
    testing::UiGame again(store);
    ASSERT_TRUE(again.Start());
    EXPECT_FALSE(SoundMgr::InstanceOrNull()->soundOn());
    EXPECT_FALSE(SoundMgr::InstanceOrNull()->musicOn());
    // The stored switch must also reach the audio source at startup, not just the flag.
    EXPECT_TRUE(SoundMgr::InstanceOrNull()->music()->mute);
}

}  // namespace
}  // namespace game
