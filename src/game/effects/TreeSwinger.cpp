/*
 * Sways the child objects with sine waves. Start draws each child's speeds, reach and heading
 * once, and Update works out the angles from the world's clock and those fixed values. No angle is
 * carried from frame to frame, so uneven frame times add no drift.
 */
#include "game/effects/TreeSwinger.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace game {

namespace {
// sin(time * speed), with the phase reduced in double first: after days of uptime a float
// phase moves in visible jumps.
float Wave(double time, float speed) {
    constexpr double kTurn = 6.283185307179586;
    // Sine repeats every turn, so the remainder gives the same result: time 100 at speed 1 reduces
    // to about 5.75, and both give about -0.506.
    return static_cast<float>(std::sin(std::fmod(time * speed, kTurn)));
}
}  // namespace

void TreeSwinger::Load(const nlohmann::json& values) {
    engine::JsonValues read(values, *this);
    read.Float("swingSpeedX", swingSpeedX);
    read.Float("swingSpeedRandomnessX", swingSpeedRandomnessX);
    read.Float("swingSpeedY", swingSpeedY);
    read.Float("swingSpeedRandomnessY", swingSpeedRandomnessY);
    read.Float("swingMaxAngleX", swingMaxAngleX);
    read.Float("swingMaxAngleRandomnessX", swingMaxAngleRandomnessX);
    read.Float("swingMaxAngleY", swingMaxAngleY);
    read.Float("swingMaxAngleRandomnessY", swingMaxAngleRandomnessY);
    read.Float("direction", direction);
    read.Float("directionRandomness", directionRandomness);
    read.Bool("enableYAxisSwinging", enableYAxisSwinging);
}

void TreeSwinger::Start() {
    engine::Random& random = world().random();
    auto spread = [&random](float value, float randomness) {
        // With value 1.2 and randomness 0.3 the result lies between 0.9 and 1.5.
        return value + random.Range(-randomness, randomness);
    };
    trees_.clear();
    // The list is taken once, so children added after Start do not sway.
    for (engine::GameObject* child : gameObject()->children()) {
        SwingingTree t;
        t.tree.Reset(child);
        t.speedX = spread(swingSpeedX, swingSpeedRandomnessX);
        t.speedY = spread(swingSpeedY, swingSpeedRandomnessY);
        t.maxAngleX = spread(swingMaxAngleX, swingMaxAngleRandomnessX);
        t.maxAngleY = spread(swingMaxAngleY, swingMaxAngleRandomnessY);
        t.direction = spread(direction, directionRandomness);
        trees_.push_back(t);
    }
}

void TreeSwinger::Update() {
    const double time = world().time().timeAsDouble();
    for (const SwingingTree& t : trees_) {
        engine::GameObject* tree = t.tree.Get();
        // A tree destroyed since Start leaves an empty reference, which is passed over.
        if (!tree) continue;
        float x = t.maxAngleX * Wave(time, t.speedX);
        // With y swinging on, the drawn heading is not used and the tree swings around 0.
        float y = enableYAxisSwinging ? t.maxAngleY * Wave(time, t.speedY) : t.direction;
        // Replaces the whole rotation, so the tree's authored one does not survive the first
        // Update.
        tree->transform().SetRotation(engine::EulerToQuat(engine::Vec3(x, y, 0)));
    }
}

}  // namespace game
