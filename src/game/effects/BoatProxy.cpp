#include "game/effects/BoatProxy.h"

#include <cmath>

#include "engine/JsonValues.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace game {

namespace {
constexpr float kTurn = 6.28318530718f;
}

void BoatProxy::Load(const nlohmann::json& values) {
    engine::JsonValues read(values, *this);
    read.Vector3("offsetXYZ", offsetXYZ);
}

void BoatProxy::Start() {
    originalPos_ = transform().localPosition();
    speed_ = world().random().Range(1.0f, 1.5f);
}

void BoatProxy::Update() {
    // Kept within one turn: a phase that grows for days loses the precision of a frame's step.
    timer_ = std::fmod(timer_ + world().time().deltaTime() * speed_, kTurn);
    float s = std::sin(timer_), c = std::cos(timer_);
    transform().SetLocalPosition(
        originalPos_ + engine::Vec3(offsetXYZ.x * s, offsetXYZ.y * c * s, offsetXYZ.z * c));
}

}  // namespace game
