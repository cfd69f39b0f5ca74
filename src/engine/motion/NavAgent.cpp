/*
 * Moves an object in one straight step per Update and keeps path, velocity and ramped speed
 * consistent when a walk starts, pauses or ends. SetDestination only records the target; Update
 * later measures the distance, chooses the step, writes the position and turns the object. The
 * current position lives in the transform or in position_, and nextPosition picks between them by
 * updatePosition_. The numeric setters, which Load also uses, pass through NonNegative, so Update
 * can count on values of zero or more.
 */
#include "engine/motion/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Negative or NaN settings would walk backwards or poison the position: use 0 and say so.
float NonNegative(float value, const char* what, const GameObject* owner) {
    if (value >= 0 && !std::isnan(value)) return value;
    Log::Warning(std::string("NavAgent on ") + (owner ? owner->name() : "?") + ": " + what +
                 " must not be negative; 0 used");
    return 0.f;
}
}  // namespace

bool NavAgent::SetDestination(const Vec3& target) {
    if (!Finite(target)) {
        Log::Warning("NavAgent on " + gameObject()->name() + ": destination is not finite");
        return false;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("NavAgent on " + gameObject()->name() +
                     ": SetDestination on an agent that is not active and enabled");
        return false;
    }
    // Only a walk that starts without a path restarts the ramp. Retargeting on the way keeps
    // currentSpeed_, so following a moving target does not drop back to zero speed on each call.
    // isStopped_ is untouched: a stopped agent takes the destination but waits.
    if (!hasPath_) currentSpeed_ = 0;
    destination_ = target;
    hasPath_ = true;
    return true;
}

void NavAgent::ResetPath() {
    hasPath_ = false;
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
}

float NavAgent::remainingDistance() const {
    // Measured to the destination, not to the stopping point: with stoppingDistance 2 it nears 2
    // and then reads 0 once the path ends.
    return hasPath_ ? glm::length(destination_ - nextPosition()) : 0.f;
}

bool NavAgent::Warp(const Vec3& position) {
    if (!Finite(position)) {
        Log::Warning("NavAgent on " + gameObject()->name() + ": warp target is not finite");
        return false;
    }
    ResetPath();
    // Both copies are written whatever updatePosition_ says, so this moves the transform even when
    // the agent steps its own position.
    position_ = position;
    transform().SetPosition(position);
    return true;
}

Vec3 NavAgent::nextPosition() const {
    return updatePosition_ ? transform().position() : position_;
}

// Unlike Warp this keeps the path, so the next Update walks on from the new point.
void NavAgent::SetNextPosition(const Vec3& position) {
    if (!Finite(position)) return;
    position_ = position;
    if (updatePosition_) transform().SetPosition(position);
}

void NavAgent::SetSpeed(float unitsPerSecond) {
    speed_ = NonNegative(unitsPerSecond, "speed", gameObject());
}

void NavAgent::SetAngularSpeed(float degreesPerSecond) {
    angularSpeed_ = NonNegative(degreesPerSecond, "angularSpeed", gameObject());
}

void NavAgent::SetAcceleration(float unitsPerSecondSquared) {
    acceleration_ = NonNegative(unitsPerSecondSquared, "acceleration", gameObject());
}

void NavAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = NonNegative(distance, "stoppingDistance", gameObject());
}

void NavAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) {
        velocity_ = Vec3(0);
        currentSpeed_ = 0;
    }
}

void NavAgent::SetUpdatePosition(bool on) {
    // Repeating the current setting must do nothing: a second "off" would otherwise overwrite the
    // simulated position with the transform's. On a real change the copy in use so far is handed
    // to the other side, so the agent does not jump.
    if (on == updatePosition_) return;
    if (on)
        transform().SetPosition(position_);
    else
        position_ = transform().position();
    updatePosition_ = on;
}

void NavAgent::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    // Numbers go through locals so that the setters can check them. The two flags are written
    // directly, without the position handover of SetUpdatePosition; OnEnable fills position_ from
    // the transform.
    float speed = speed_, angularSpeed = angularSpeed_, acceleration = acceleration_,
          stoppingDistance = stoppingDistance_;
    read.Float("speed", speed);
    SetSpeed(speed);
    read.Float("angularSpeed", angularSpeed);
    SetAngularSpeed(angularSpeed);
    read.Float("acceleration", acceleration);
    SetAcceleration(acceleration);
    read.Float("stoppingDistance", stoppingDistance);
    SetStoppingDistance(stoppingDistance);
    read.Bool("updatePosition", updatePosition_);
    read.Bool("updateRotation", updateRotation_);
}

void NavAgent::OnEnable() {
    position_ = transform().position();
}

void NavAgent::OnDisable() {
    ResetPath();
}

void NavAgent::Update() {
    if (!hasPath_) {
        velocity_ = Vec3(0);
        return;
    }
    const float dt = world().time().deltaTime();
    const Vec3 from = nextPosition();
    // The dt test also protects the division by dt below. A frame without time keeps
    // currentSpeed_, so the ramp carries on afterwards, whereas SetIsStopped zeroes it.
    if (isStopped_ || dt <= 0) {
        velocity_ = Vec3(0);
        return;
    }
    const Vec3 toTarget = destination_ - from;
    const float distance = glm::length(toTarget);
    const float travel = distance - stoppingDistance_;
    // Since stoppingDistance_ is not negative, getting past this test means distance is above 0
    // and can be divided by.
    if (travel <= 0) {
        ResetPath();
        return;
    }
    // With speed 3.5, acceleration 7 and dt 0.1 the speed goes 0.7, 1.4, 2.1 and reaches 3.5 on
    // the fifth update. There is no matching slowdown before arrival.
    currentSpeed_ =
        acceleration_ > 0 ? std::min(speed_, currentSpeed_ + acceleration_ * dt) : speed_;
    const Vec3 direction = toTarget / distance;
    const float step = currentSpeed_ * dt;
    bool arrived = step >= travel;
    // Land on the destination itself rather than a float's width short of it.
    Vec3 to = arrived ? (stoppingDistance_ > 0 ? from + direction * travel : destination_)
                      : from + direction * step;
    // Taken from the move really made: a last step cut to 0.2 units at dt 0.1 reports 2, whatever
    // currentSpeed_ is.
    velocity_ = (to - from) / dt;
    position_ = to;
    if (updatePosition_) transform().SetPosition(to);
    if (updateRotation_ && step > 0) TurnTowards(direction, dt);
    // ResetPath would also clear velocity_, which still has to report this last step until the
    // next update.
    if (arrived) {
        hasPath_ = false;
        currentSpeed_ = 0;
    }
}

void NavAgent::TurnTowards(const Vec3& direction, float deltaTime) {
    // With almost no horizontal part there is no heading, and atan2 would turn the object by
    // rounding noise.
    if (direction.x * direction.x + direction.z * direction.z < 1e-12f) return;  // straight up
    const Vec3 forward = transform().forward();
    const float current = glm::degrees(std::atan2(forward.x, forward.z));
    const float wanted = glm::degrees(std::atan2(direction.x, direction.z));
    const float delta = DeltaAngle(current, wanted);
    const float maxTurn = angularSpeed_ * deltaTime;
    // At 120 degrees per second and dt 0.1 the limit is 12 degrees, so a larger turn is spread
    // over several updates. Taking wanted itself once it is within the limit prevents swinging
    // past it and back.
    const float yaw = std::abs(delta) <= maxTurn ? wanted : current + std::copysign(maxTurn, delta);
    transform().SetRotation(AngleAxis(yaw, Vec3(0, 1, 0)));
}

}  // namespace engine
