#include "game/effects/RotateSelfProxy.h"

#include <nlohmann/json.hpp>

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/UiJson.h"
#include "game/effects/DecorJson.h"

namespace game {

void RotateSelfProxy::Load(const nlohmann::json& values) {
    engine::uijson::ReadFloat(values, "Speed", Speed, *this);
    decor::ReadVec3(values, "Direct", Direct, *this);
}

void RotateSelfProxy::Update() {
    transform().Rotate(Direct * (world().time().deltaTime() * Speed));
}

}  // namespace game
