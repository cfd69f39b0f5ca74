#pragma once

#include "game/core/Routine.h"
#include "game/core/Singleton.h"

namespace game {

// The start-up component. It brings the game up in a fixed order (tables, then every manager's
// Init), switches the game state to Main, sends OpenGame, and from then on ticks the managers
// each frame. It turns the host's focus and quit into OpenGame, LeaveGame and ShutDown.
// What runs in each step comes from the World's LaunchSteps.
class Launch : public SingletonComponent<Launch> {
  public:
    bool isInit = false;

  protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    Routine InitClient();
    void InitLogic();

    RoutineHandle initClient_;
};

}  // namespace game
