/*
 * Gives the object a fixed rotation once, when it awakes.
 */
#include "game/effects/PositionProxy.h"

#include "engine/Transform.h"

namespace game {

void PositionProxy::Adjust() {
    transform().SetRotation(engine::Quat(1, 0, 0, 0));
}

}  // namespace game
