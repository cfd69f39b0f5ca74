#pragma once

#include <string>

namespace engine {

// Where sound goes. The windowed host provides one as a World service; without it (headless,
// tests) nothing is heard and the game runs the same.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Plays a WAV file once, mixed over whatever plays.
    virtual void PlayEffect(const std::string& file, float volume) = 0;
    // Loops a WAV file as the music, in place of the one before; "" stops the music.
    virtual void PlayMusic(const std::string& file, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

}  // namespace engine
