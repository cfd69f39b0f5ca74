/*
 * Creates a sound manager in a bare test world and checks its music and effect players, the mute
 * switch, a request for a clip that does not exist and a repeated Init.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "game/GameTestWorld.h"
#include "game/core/Send.h"
#include "game/effects/AudioSource.h"
#include "game/effects/SoundMgr.h"

namespace game {
namespace {

TEST(SoundMgrTest, MakesTheTwoPlayersAndMutesTheMusicOnTheSwitch) {
    testing::GameTestWorld w;
    SoundMgr* sound = w.world.CreateObject("Launch")->AddComponent<SoundMgr>();
    sound->Init();
    ASSERT_NE(sound->music(), nullptr);
    ASSERT_NE(sound->sound(), nullptr);
    EXPECT_EQ(sound->music()->gameObject()->name(), "musicBg");
    EXPECT_EQ(sound->music()->gameObject()->parent(), sound->gameObject());
    EXPECT_TRUE(sound->music()->loop);
    EXPECT_EQ(sound->sound()->gameObject()->name(), "soundGo");
    EXPECT_FALSE(sound->sound()->loop);

    Send::SendMsg(SendType::MusicStateChange, true);
    EXPECT_TRUE(sound->music()->mute);
    Send::SendMsg(SendType::MusicStateChange, false);
    EXPECT_FALSE(sound->music()->mute);

    // There are no clips: asking is logged each time and plays nothing.
    EXPECT_EQ(sound->GetClip("Theme"), "");
    // The count is taken before PlayBgMusic, because that call asks for the same clip and would
    // add to the log.
    EXPECT_EQ(w.Count(engine::LogLevel::Error, "Failed Load_Music from Sound/Theme"), 1);
    sound->PlayBgMusic("Theme");
    EXPECT_FALSE(sound->music()->isPlaying());

    // A second Init must keep the existing players: two children remain, not four.
    sound->Init();
    EXPECT_EQ(sound->gameObject()->childCount(), 2);
}

}  // namespace
}  // namespace game
