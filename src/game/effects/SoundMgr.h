#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "game/core/MsgPayload.h"
#include "game/core/Singleton.h"
#include "game/persistence/LocalBindValue.h"

namespace engine {
class AudioOutput;
}

namespace game {

class AudioSource;
class SoundCues;

// The music and sound-effect players, on the start-up object. Clips come from "Sound/"; they are
// heard through the world's audio output when the host gives one (the windowed game), and the
// players keep what plays either way. SoundCues decides which effect goes with what.
class SoundMgr : public SingletonComponent<SoundMgr> {
  public:
    static constexpr const char* kClipPath = "Sound/";

    // Makes the players "musicBg" (looping) and "soundGo" under this object and follows the
    // music switch. A second call only logs.
    void Init();
    // Element 0: true mutes the music.
    void OnMusicStateChange(const MsgPayload& payload);
    // The clip's file, found once under "Sound/" and kept; empty (logged) when there is none.
    std::string GetClip(const std::string& clipName);

    void PlayBgMusic(const std::string& name);
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    // Plays the effect clip of that name while the sound switch is on.
    void PlayAudio(const std::string& name);

    // The player's switches, stored under "SoundOn" and "MusicOn" (both on at first). The
    // music switch also answers MusicStateChange.
    bool soundOn() const { return soundOn_ && soundOn_->Value(); }
    bool musicOn() const { return musicOn_ && musicOn_->Value(); }
    void SetSoundOn(bool on);
    void SetMusicOn(bool on);

    AudioSource* music() const { return music_.Get(); }
    AudioSource* sound() const { return sound_.Get(); }

    static constexpr const char* kMusicClip = "music";

    SoundMgr();
    ~SoundMgr() override;

  protected:
    void OnDestroy() override;

  private:
    engine::Ref<AudioSource> music_, sound_;
    engine::AudioOutput* Output();

    std::map<std::string, std::string> clips_;
    std::unique_ptr<LocalBindBoolValue> soundOn_, musicOn_;
    std::unique_ptr<SoundCues> cues_;
    bool inited_ = false;
};

}  // namespace game
