#include "game/effects/SoundMgr.h"

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/Send.h"
#include "game/effects/AudioSource.h"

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
    music_->mute = !musicOn_->Value();
    sound_->mute = !soundOn_->Value();
    Send::RegisterMsg(SendType::MusicStateChange, this, &SoundMgr::OnMusicStateChange);
}

void SoundMgr::OnDestroy() {
    if (!inited_) return;
    if (Send* bus = Send::InstanceOrNull())
        bus->BaseUnregisterMsg(SendType::MusicStateChange,
                               engine::CallbackId::Of(this, &SoundMgr::OnMusicStateChange));
}

void SoundMgr::OnMusicStateChange(const MsgPayload& payload) {
    SetMusicOn(!payload.GetBool(0));
}

void SoundMgr::SetMusicOn(bool on) {
    if (musicOn_) musicOn_->SetValue(on);
    if (AudioSource* m = music_.Get()) m->mute = !on;
}

void SoundMgr::SetSoundOn(bool on) {
    if (soundOn_) soundOn_->SetValue(on);
    if (AudioSource* s = sound_.Get()) s->mute = !on;
}

std::string SoundMgr::GetClip(const std::string& clipName) {
    if (auto it = clips_.find(clipName); it != clips_.end()) return it->second;
    std::string path = kClipPath + clipName;
    std::string file = world().assets().Resolve(path, {".ogg", ".wav", ".mp3"});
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
}

void SoundMgr::SetMusicVolume(float volume) {
    if (AudioSource* m = music_.Get()) m->volume = volume;
}

void SoundMgr::SetSoundVolume(float volume) {
    if (AudioSource* s = sound_.Get()) s->volume = volume;
}

}  // namespace game
