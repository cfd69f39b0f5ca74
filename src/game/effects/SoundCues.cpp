/*
 * Turns game events into named sound effects. The constructor follows only OpenGame; the first
 * such message subscribes to everything else, and listening_ keeps later ones from subscribing
 * twice. Each handler ends in Play, which thins out coins and eggs and passes the rest straight to
 * the sound manager. The destructor takes back the bus, value and callback subscriptions, while
 * the egg listener guards itself.
 */
#include "game/effects/SoundCues.h"

#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Send.h"
#include "game/economy/GameMgr.h"
#include "game/effects/SoundMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggEntity.h"
#include "game/farm/SceneMgr.h"

namespace game {

namespace {
constexpr float kStreamGap = 0.12f;  // seconds between two coin or egg sounds
}  // namespace

SoundCues::SoundCues(SoundMgr& sound) : sound_(sound), world_(sound.world()) {
    Send::RegisterMsg(SendType::OpenGame, this, &SoundCues::OnOpenGame);
}

SoundCues::~SoundCues() {
    if (Send* bus = Send::InstanceOrNull()) {
        bus->BaseUnregisterMsg(SendType::OpenGame,
                               engine::CallbackId::Of(this, &SoundCues::OnOpenGame));
        auto merge = engine::CallbackId::Of(this, &SoundCues::OnMerge);
        auto bought = engine::CallbackId::Of(this, &SoundCues::OnPurchase);
        bus->BaseUnregisterMsg(SendType::MergeChicken, merge);
        // Keep this list equal to the one in OnOpenGame: a type missing here would leave the bus
        // with a callback to a destroyed object.
        for (SendType t : {SendType::ChickenUpgrade, SendType::UpgradeWorker,
                           SendType::WorkerUnlock, SendType::Research, SendType::Coop})
            bus->BaseUnregisterMsg(t, bought);
    }
    if (!listening_) return;
    // At shutdown the managers may already be gone, so each is asked for without assuming it
    // exists.
    if (GameMgr* game = GameMgr::InstanceOrNull(); game && game->isInit()) {
        game->Level().RemoveListener(this, &SoundCues::OnLevel);
        game->Coin().RemoveListener(this, &SoundCues::OnCoin);
    }
    if (auto* events = world_.FindService<engine::EventSystem>())
        events->onButtonClick.Remove(this, &SoundCues::OnButton);
    if (SceneMgr* scene = SceneMgr::InstanceOrNull())
        scene->OnTruckArrive.Remove(this, &SoundCues::OnTruck);
    if (ChickenMgr* chickens = ChickenMgr::InstanceOrNull())
        chickens->OnGiftOpen.Remove(this, &SoundCues::OnGift);
}

void SoundCues::OnOpenGame(const MsgPayload&) {
    if (listening_) return;  // the game opens again after every return to it
    listening_ = true;
    Send::RegisterMsg(SendType::MergeChicken, this, &SoundCues::OnMerge);
    for (SendType t : {SendType::ChickenUpgrade, SendType::UpgradeWorker, SendType::WorkerUnlock,
                       SendType::Research, SendType::Coop})
        Send::RegisterMsg(t, this, &SoundCues::OnPurchase);
    GameMgr& game = GameMgr::Instance();
    game.Level().AddListener(this, &SoundCues::OnLevel, false);
    game.Coin().AddListener(this, &SoundCues::OnCoin, false);
    // The egg total outlives the scene's objects: its listener checks the manager is there.
    engine::Ref<SoundMgr> owner(&sound_);
    EggEntity::CollectEggCount().AddDifferenceListener(
        engine::CallbackId::Token(this), [owner, this](const double& o, const double& n) {
            if (owner.Get()) OnEggCount(o, n);
        });
    world_.Service<engine::EventSystem>().onButtonClick.Add(this, &SoundCues::OnButton);
    // The scene and chicken managers need to exist by the first opening, because listening_
    // prevents a second attempt.
    if (SceneMgr* scene = SceneMgr::InstanceOrNull())
        scene->OnTruckArrive.Add(this, &SoundCues::OnTruck);
    if (ChickenMgr* chickens = ChickenMgr::InstanceOrNull())
        chickens->OnGiftOpen.Add(this, &SoundCues::OnGift);
}

void SoundCues::OnLevel(const int& oldLevel, const int& newLevel) {
    if (newLevel > oldLevel) Play("levelup");
}

void SoundCues::OnCoin(const double& oldCoins, const double& newCoins) {
    // Spending lowers the total and stays silent; only a gain sounds.
    if (newCoins > oldCoins) Play("coin", kStreamGap);
}

void SoundCues::OnEggCount(const double& oldCount, const double& newCount) {
    if (newCount > oldCount) Play("egg", kStreamGap);
}

void SoundCues::Play(const std::string& name, float minGap) {
    double now = world_.time().timeAsDouble();
    // Names without a stream time of their own refer to now itself, so the assignment below
    // changes nothing that is kept.
    double& last = name == "coin" ? lastCoin_ : name == "egg" ? lastEgg_ : now;
    // The start value -1 lets the first sound through. A skipped sound leaves last alone, so the
    // gap counts from the last one played: after a coin at 1.00 s, one at 1.05 s is dropped and
    // one at 1.13 s plays.
    if (minGap > 0 && last >= 0 && now - last < minGap) return;
    last = now;
    sound_.PlayAudio(name);
}

}  // namespace game
