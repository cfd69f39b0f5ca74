#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "game/core/MsgPayload.h"
#include "game/core/Singleton.h"
#include "game/persistence/LocalBindValue.h"

namespace game {

class AudioSource;

// The music and sound-effect players, on the start-up object. The game is silent: nothing sends
// the music switch and nothing asks for a clip, but the players are there for it.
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
    // Effects are not played.
    void PlayAudio(const std::string&) {}

    // The player's switches, stored under "SoundOn" and "MusicOn" (both on at first). The
    // music switch also answers MusicStateChange.
    bool soundOn() const { return soundOn_ && soundOn_->Value(); }
    bool musicOn() const { return musicOn_ && musicOn_->Value(); }
    void SetSoundOn(bool on);
    void SetMusicOn(bool on);

    AudioSource* music() const { return music_.Get(); }
    AudioSource* sound() const { return sound_.Get(); }

  protected:
    void OnDestroy() override;

  private:
    engine::Ref<AudioSource> music_, sound_;
    std::map<std::string, std::string> clips_;
    std::unique_ptr<LocalBindBoolValue> soundOn_, musicOn_;
    bool inited_ = false;
};

}  // namespace game
