/*
 * Plays clips by mixing them into SDL's output buffer from the audio callback. The game's side
 * loads and converts a file on first use, keeps it in a cache, and queues a voice or replaces the
 * music while holding the device lock. The callback then adds the music and the voices together
 * and drops voices that have ended. A device id of zero marks the silent state, in which the
 * playing calls return at once.
 */
#include "app/SdlAudio.h"

#if HATCHERY_HAVE_WINDOW

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

namespace app {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("audio: no sound (") + SDL_GetError() + ")");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    // The final 0 allows no deviation from the wanted format, so SDL converts for hardware that
    // differs and Mix can rely on float samples.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &deviceFormat_, 0);
    if (device_ == 0) {
        engine::Log::Warning(std::string("audio: no output device (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ == 0) return;
    // Closing stops the callback before the voices and clips it reads are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const SdlAudio::Clip> SdlAudio::Load(const std::string& file) {
    // The entry found may be null, which marks a file that failed earlier.
    if (auto it = clips_.find(file); it != clips_.end()) return it->second;
    std::shared_ptr<const Clip> clip;
    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.c_str(), &wavFormat, &data, &length)) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                              AUDIO_F32SYS, 1, deviceFormat_.freq) >= 0) {
            // The conversion works in place and can grow the data on the way, so the buffer is the
            // source length times SDL's growth factor.
            std::vector<Uint8> buffer(static_cast<size_t>(length) * cvt.len_mult);
            std::memcpy(buffer.data(), data, length);
            cvt.buf = buffer.data();
            cvt.len = static_cast<int>(length);
            if (SDL_ConvertAudio(&cvt) == 0) {
                // The converted length is in bytes and a float takes 4: 4000 bytes make 1000
                // samples.
                auto samples = std::make_shared<Clip>(static_cast<size_t>(cvt.len_cvt) / 4);
                std::memcpy(samples->data(), buffer.data(), samples->size() * 4);
                clip = samples;
            }
        }
        SDL_FreeWAV(data);
    }
    // A clip that does not load is remembered as such: one log line, not one per play.
    if (!clip) engine::Log::Error("audio: cannot load " + file + " (" + SDL_GetError() + ")");
    clips_[file] = clip;
    return clip;
}

void SdlAudio::PlayEffect(const std::string& file, float volume) {
    if (device_ == 0) return;
    // Loading happens before the lock is taken, so reading a file does not hold up the callback.
    auto clip = Load(file);
    if (!clip) return;
    SDL_LockAudioDevice(device_);
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());  // the oldest gives way
    voices_.push_back({clip, 0, volume});
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::PlayMusic(const std::string& file, float volume) {
    if (device_ == 0) return;
    // An empty name or a failed load leaves a null clip, which stops the current music.
    auto clip = file.empty() ? nullptr : Load(file);
    SDL_LockAudioDevice(device_);
    music_ = {clip, 0, volume};
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetMusicVolume(float volume) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    music_.volume = volume;
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    // One frame holds a float per channel: 8192 bytes in stereo are 8192 / (4 * 2) = 1024 frames.
    int frames = length / static_cast<int>(sizeof(float) * audio->deviceFormat_.channels);
    // Mix only adds to the buffer, so it must start out as silence.
    std::memset(stream, 0, static_cast<size_t>(length));
    audio->Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudio::Mix(float* out, int frames) {
    const int channels = deviceFormat_.channels;
    auto add = [&](int frame, float sample) {
        for (int c = 0; c < channels; ++c) out[frame * channels + c] += sample;
    };
    // At zero volume the position stands still, so the track goes on from the same place when the
    // volume returns.
    if (music_.clip && !music_.clip->empty() && music_.volume > 0) {
        const Clip& clip = *music_.clip;
        for (int i = 0; i < frames; ++i) {
            add(i, clip[music_.pos] * music_.volume);
            if (++music_.pos >= clip.size()) music_.pos = 0;
        }
    }
    for (Voice& v : voices_) {
        const Clip& clip = *v.clip;
        for (int i = 0; i < frames && v.pos < clip.size(); ++i, ++v.pos)
            add(i, clip[v.pos] * v.volume);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.pos >= v.clip->size(); });
    // Summed voices can leave the valid range: 0.8 + 0.7 = 1.5 is cut to 1.0.
    for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace app

#endif  // HATCHERY_HAVE_WINDOW
