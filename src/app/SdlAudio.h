#pragma once

#if HATCHERY_HAVE_WINDOW

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace app {

// Sound through SDL2's audio: the default output device, WAV clips converted once to its rate
// and mixed in its callback, a few effects at a time over one looping music track. Without a
// device the game stays silent (logged once).
class SdlAudio : public engine::AudioOutput {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool ok() const { return device_ != 0; }
    void PlayEffect(const std::string& file, float volume) override;
    void PlayMusic(const std::string& file, float volume) override;
    void SetMusicVolume(float volume) override;

  private:
    using Clip = std::vector<float>;  // mono samples at the device's rate
    struct Voice {
        std::shared_ptr<const Clip> clip;
        size_t pos = 0;
        float volume = 1;
    };
    static constexpr size_t kMaxVoices = 8;

    std::shared_ptr<const Clip> Load(const std::string& file);
    static void Callback(void* self, Uint8* stream, int length);
    void Mix(float* out, int frames);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec deviceFormat_{};
    std::map<std::string, std::shared_ptr<const Clip>> clips_;
    // Shared with the audio thread: touched only with the device locked.
    std::vector<Voice> voices_;
    Voice music_;
};

}  // namespace app

#endif  // HATCHERY_HAVE_WINDOW
