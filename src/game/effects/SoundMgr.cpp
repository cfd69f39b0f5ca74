/*
 * Runs one looping music player and one effect player, and mirrors what they do to the audio
 * output when the world has one. Init has to come first: it makes the players, reads the stored
 * switches and creates the cues. Until then the play and volume calls find no player and return.
 * Both kinds of sound find their files through GetClip, which remembers each hit.
 */
#include "game/effects/SoundMgr.h"

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioOutput.h"
#include "game/core/Send.h"
#include "game/effects/AudioSource.h"
#include "game/effects/SoundCues.h"

namespace game {

void SoundMgr::Init() {
    if (inited_) {
        engine::Log::Warning("SoundMgr: Init called again; ignored");
        return;
    }
    inited_ = true;
    engine::World& w = world();
    engine::GameObject* musicGo = w.CreateObject("musicBg", gameObject());
    music_.Reset(musicGo->AddComponent<AudioSource>());
    music_->loop = true;
    engine::GameObject* soundGo = w.CreateObject("soundGo", gameObject());
    sound_.Reset(soundGo->AddComponent<AudioSource>());
    soundOn_ = std::make_unique<LocalBindBoolValue>("SoundOn", true);
    musicOn_ = std::make_unique<LocalBindBoolValue>("MusicOn", true);
    // The stored switches reach the players before any music starts, so music that was switched
    // off begins at volume 0.
    music_->mute = !musicOn_->Value();
    sound_->mute = !soundOn_->Value();
    Send::RegisterMsg(SendType::MusicStateChange, this, &SoundMgr::OnMusicStateChange);
    cues_ = std::make_unique<SoundCues>(*this);
    if (w.FindService<engine::AudioOutput>()) PlayBgMusic(kMusicClip);
}

// Defined here because the header only declares SoundCues, and unique_ptr needs the full type to
// delete it.
SoundMgr::SoundMgr() = default;
SoundMgr::~SoundMgr() = default;

engine::AudioOutput* SoundMgr::Output() {
    return world().FindService<engine::AudioOutput>();
}

void SoundMgr::PlayAudio(const std::string& name) {
    AudioSource* s = sound_.Get();
    if (!s || !soundOn()) return;
    std::string file = GetClip(name);
    if (file.empty()) return;
    s->clip = file;
    s->Play();
    if (engine::AudioOutput* out = Output()) out->PlayEffect(file, s->volume);
}

void SoundMgr::OnDestroy() {
    // The cues hold a reference to this manager, so they go first.
    cues_.reset();
    if (!inited_) return;
    if (Send* bus = Send::InstanceOrNull())
        bus->BaseUnregisterMsg(SendType::MusicStateChange,
                               engine::CallbackId::Of(this, &SoundMgr::OnMusicStateChange));
}

void SoundMgr::OnMusicStateChange(const MsgPayload& payload) {
    // The message says whether to mute, the setter whether to play, hence the negation.
    SetMusicOn(!payload.GetBool(0));
}

void SoundMgr::SetMusicOn(bool on) {
    if (musicOn_) musicOn_->SetValue(on);
    AudioSource* m = music_.Get();
    if (!m) return;
    m->mute = !on;
    // Switching off only sets the volume to 0; the clip is neither stopped nor restarted.
    if (engine::AudioOutput* out = Output()) out->SetMusicVolume(on ? m->volume : 0);
}

void SoundMgr::SetSoundOn(bool on) {
    if (soundOn_) soundOn_->SetValue(on);
    if (AudioSource* s = sound_.Get()) s->mute = !on;
}

std::string SoundMgr::GetClip(const std::string& clipName) {
    if (auto it = clips_.find(clipName); it != clips_.end()) return it->second;
    std::string path = kClipPath + clipName;
    std::string file = world().assets().Resolve(path, {".ogg", ".wav", ".mp3"});
    // A miss is not remembered, so each further request searches and logs again.
    if (file.empty()) {
        engine::Log::Error("Failed Load_Music from " + path);
        return {};
    }
    clips_[clipName] = file;
    return file;
}

void SoundMgr::PlayBgMusic(const std::string& name) {
    AudioSource* m = music_.Get();
    if (!m) return;
    std::string file = GetClip(name);
    if (file.empty()) return;
    m->Stop();
    m->clip = file;
    m->Play();
    if (engine::AudioOutput* out = Output()) out->PlayMusic(file, m->mute ? 0 : m->volume);
}

void SoundMgr::SetMusicVolume(float volume) {
    AudioSource* m = music_.Get();
    if (!m) return;
    m->volume = volume;
    // The player keeps the new volume even while muted: setting 0.4 then sends 0, and
    // SetMusicOn(true) later sends 0.4.
    if (engine::AudioOutput* out = Output()) out->SetMusicVolume(m->mute ? 0 : volume);
}

void SoundMgr::SetSoundVolume(float volume) {
    // Takes effect with the next PlayAudio, which passes this volume along.
    if (AudioSource* s = sound_.Get()) s->volume = volume;
}

}  // namespace game
