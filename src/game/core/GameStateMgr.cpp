/*
 * Shifts the current state into the previous one on each switch; doubtful requests are logged, not
 * refused.
 */
#include "game/core/GameStateMgr.h"

#include <string>

#include "engine/Log.h"

namespace game {

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState_) engine::Log::Error("The Same State, Please Check Code");
    // After a repeated switch both fields hold the same state.
    preState_ = curState_;
    curState_ = state;
    if (ToString(state).empty())
        engine::Log::Error("Undefined:" + std::to_string(static_cast<int>(state)));
}

}  // namespace game
