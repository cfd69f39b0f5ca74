/*
 * Steps one scale value up or down each frame and applies it to all axes, with isScale holding the
 * direction.
 */
#include "game/effects/ScaleProxy.h"

#include "engine/JsonValues.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace game {

void ScaleProxy::Load(const nlohmann::json& values) {
    engine::JsonValues read(values, *this);
    read.Float("maxScale", maxScale);
    read.Float("minScale", minScale);
    read.Float("speed", speed);
    read.Bool("isScale", isScale);
}

void ScaleProxy::Awake() {
    timer_ = transform().localScale().x;
}

void ScaleProxy::Update() {
    float d = world().time().deltaTime() * speed;
    if (isScale) {
        timer_ += d;
        transform().SetLocalScale(engine::Vec3(timer_));
        // Tested after the step, so the scale can pass the limit: 1.08 plus 0.05 shows 1.13 before
        // turning at 1.1.
        if (timer_ >= maxScale) isScale = false;
    } else {
        timer_ -= d;
        transform().SetLocalScale(engine::Vec3(timer_));
        if (timer_ <= minScale) isScale = true;
    }
}

}  // namespace game
