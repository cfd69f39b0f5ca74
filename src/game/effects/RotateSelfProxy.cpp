/*
 * Turns the object a little each frame, scaled by the frame's length.
 */
#include "game/effects/RotateSelfProxy.h"

#include <nlohmann/json.hpp>

#include "engine/JsonValues.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace game {

void RotateSelfProxy::Load(const nlohmann::json& values) {
    engine::JsonValues read(values, *this);
    read.Float("Speed", Speed);
    read.Vector3("Direct", Direct);
}

void RotateSelfProxy::Update() {
    // At the defaults, a frame of 0.5 s turns it by -40 about z.
    transform().Rotate(Direct * (world().time().deltaTime() * Speed));
}

}  // namespace game
