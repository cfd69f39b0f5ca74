/*
 * Puts a recording audio output in place of the real one, triggers game events and compares the
 * clip names that reach it. SetUp has to provide that output before the game starts, then runs one
 * second and clears the recorded effects, so each test sees only its own cues. The music name and
 * volume are kept, because the music test checks what the start left behind. The last test runs
 * without the recorder and only asks the sound manager for its clips.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "game/core/Send.h"
#include "game/economy/GameMgr.h"
#include "game/effects/SoundMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggEntity.h"
#include "game/ui/UiGame.h"

namespace game {
namespace {

// What reached the speakers, by clip name.
class FakeAudio : public engine::AudioOutput {
  public:
    void PlayEffect(const std::string& file, float) override { effects.push_back(Name(file)); }
    void PlayMusic(const std::string& file, float volume) override {
        music = Name(file);
        musicVolume = volume;
    }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    // Reduces a path to its bare name, so "a/b.c" becomes "b". With no slash, npos + 1 wraps to 0
    // and the whole string is kept; with no dot, nothing is cut off the end.
    static std::string Name(const std::string& file) {
        size_t slash = file.find_last_of('/');
        std::string name = file.substr(slash + 1);
        return name.substr(0, name.find('.'));
    }
    std::vector<std::string> effects;
    std::string music;
    // No real volume is negative, so -1 tells a volume that was never set from one that was set to
    // zero.
    float musicVolume = -1;
};

class SoundCuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.world().Provide<engine::AudioOutput>(&audio);
        ASSERT_TRUE(game.Start());
        game.Seconds(1);
        audio.effects.clear();
    }
    platform::MemoryPreferenceStore store;
    testing::UiGame game{store};
    FakeAudio audio;
};

TEST_F(SoundCuesTest, TheMusicLoopsQuietlyFromTheStartAndFollowsItsSwitch) {
    EXPECT_EQ(audio.music, "music");
    EXPECT_GT(audio.musicVolume, 0);
    // The value sent is the mute state: true silences the music and false brings it back.
    Send::SendMsg(SendType::MusicStateChange, true);
    EXPECT_EQ(audio.musicVolume, 0);
    Send::SendMsg(SendType::MusicStateChange, false);
    EXPECT_GT(audio.musicVolume, 0);
}

TEST_F(SoundCuesTest, WhatHappensOnTheFarmIsHeardAndStreamsAreThinnedOut) {
    Send::SendMsg(SendType::MergeChicken);
    Send::SendMsg(SendType::Research);
    GameMgr& mgr = GameMgr::Instance();
    mgr.Level().SetValue(mgr.Level().Value() + 1);
    for (int i = 0; i < 5; ++i) mgr.Coin().SetValue(mgr.Coin().Value() + 10);  // one frame
    mgr.Coin().SetValue(mgr.Coin().Value() - 5);  // spending makes no coin sound
    auto& eggs = EggEntity::CollectEggCount();
    eggs.SetValue(eggs.Value() + 1);
    ChickenMgr::Instance().OnGiftOpen.Invoke();
    // No frame has run since the first message, so the cues must sound at once and in the order of
    // the events. The five coin gains leave a single "coin".
    EXPECT_EQ(audio.effects,
              (std::vector<std::string>{"merge", "purchase", "levelup", "coin", "egg", "gift"}));
    // After half a second the coin cue is free to sound again.
    game.Seconds(0.5f);
    mgr.Coin().SetValue(mgr.Coin().Value() + 10);
    EXPECT_EQ(audio.effects.back(), "coin");
}

TEST_F(SoundCuesTest, TheSoundSwitchSilencesEffects) {
    SoundMgr::InstanceOrNull()->SetSoundOn(false);
    Send::SendMsg(SendType::MergeChicken);
    EXPECT_TRUE(audio.effects.empty());
    SoundMgr::InstanceOrNull()->SetSoundOn(true);
    Send::SendMsg(SendType::MergeChicken);
    // Exactly one "merge" means the one sent while the sound was off is not played later.
    EXPECT_EQ(audio.effects, std::vector<std::string>{"merge"});
}

TEST(SoundClips, EveryCueHasItsClipInTheAssets) {
    platform::MemoryPreferenceStore store;
    testing::UiGame game{store};
    ASSERT_TRUE(game.Start());
    for (const char* name :
         {"merge", "egg", "coin", "purchase", "levelup", "button", "truck", "gift", "music"})
        EXPECT_NE(SoundMgr::InstanceOrNull()->GetClip(name), "") << name;
}

}  // namespace
}  // namespace game
