#pragma once

#include <string>

#include "engine/Component.h"

namespace game {

// A sound player on a scene object. The engine has no audio output, so it only keeps what
// would play: the clip, looping, mute and volume. The game plays nothing through it.
class AudioSource : public engine::Component {
  public:
    std::string clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;

    void Play() { playing_ = !clip.empty(); }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

  private:
    bool playing_ = false;
};

}  // namespace game
