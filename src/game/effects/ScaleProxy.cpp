#include "game/effects/ScaleProxy.h"

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/UiJson.h"

namespace game {

void ScaleProxy::Load(const nlohmann::json& values) {
    engine::uijson::ReadFloat(values, "maxScale", maxScale, *this);
    engine::uijson::ReadFloat(values, "minScale", minScale, *this);
    engine::uijson::ReadFloat(values, "speed", speed, *this);
    engine::uijson::ReadBool(values, "isScale", isScale, *this);
}

void ScaleProxy::Awake() {
    timer_ = transform().localScale().x;
}

void ScaleProxy::Update() {
    float d = world().time().deltaTime() * speed;
    if (isScale) {
        timer_ += d;
        transform().SetLocalScale(engine::Vec3(timer_));
        if (timer_ >= maxScale) isScale = false;
    } else {
        timer_ -= d;
        transform().SetLocalScale(engine::Vec3(timer_));
        if (timer_ <= minScale) isScale = true;
    }
}

}  // namespace game
