#pragma once

#include "engine/Component.h"
#include "game/core/MsgPayload.h"

namespace game {

// Flushes the preference cache: when more than autoSaveTime seconds of frames have passed since
// the last timed flush, and on pause, focus loss, quit, its own destruction and ShutDown.
class LocalDataBufferDriver : public engine::Component {
  public:
    float autoSaveTime = 30;
    float timer = 0;  // seconds since the last timed flush

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void OnShutDown(const MsgPayload& payload);
};

}  // namespace game
