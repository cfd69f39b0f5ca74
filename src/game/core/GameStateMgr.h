#pragma once

#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace game {

// Where the game is: the current and the previous state. Nobody is told of a change; readers
// look at curState when they need it.
class GameStateMgr : public Singleton<GameStateMgr> {
  public:
    void Init() {}
    void Clear() {}

    // Switching to the current state is logged as a mistake and still done.
    void SwitchState(GameState state);

    GameState curState() const { return curState_; }
    GameState preState() const { return preState_; }

  private:
    GameState curState_ = GameState::None;
    GameState preState_ = GameState::None;
};

}  // namespace game
