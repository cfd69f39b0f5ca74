#pragma once

#include <string>

#include "game/core/MsgPayload.h"

namespace engine {
class World;
}

namespace game {

class SoundMgr;

// Which effect each thing the player sees happen plays: merges, collected eggs, coins coming
// in, purchases, level-ups, button presses, the truck and gift boxes. It listens to what the
// rules announce (the bus, bound values, callbacks) and asks the sound manager to play; the
// farm's own managers come up after the sound manager, so it subscribes once the game opens.
class SoundCues {
  public:
    explicit SoundCues(SoundMgr& sound);
    ~SoundCues();
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

  private:
    void OnOpenGame(const MsgPayload&);
    void OnMerge(const MsgPayload&) { Play("merge"); }
    void OnPurchase(const MsgPayload&) { Play("purchase"); }
    void OnLevel(const int& oldLevel, const int& newLevel);
    void OnCoin(const double& oldCoins, const double& newCoins);
    void OnEggCount(const double& oldCount, const double& newCount);
    void OnButton() { Play("button"); }
    void OnTruck() { Play("truck"); }
    void OnGift() { Play("gift"); }
    // Streams of the same effect (coins counting up, a sweep of eggs) are thinned out.
    void Play(const std::string& name, float minGap = 0);

    SoundMgr& sound_;
    engine::World& world_;
    bool listening_ = false;
    double lastCoin_ = -1, lastEgg_ = -1;
};

}  // namespace game
