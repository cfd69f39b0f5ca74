/*
 * Guards the state a body hands to the physics step: the setters swap a non-finite vector or a bad
 * damping for zero and log a warning. Enabling adds the body to the Physics service of its world,
 * and disabling takes it out again. Load sends velocities, constraints and damping through the
 * same setters, so loaded data meets the same checks as calls from code.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!Finite(v)) {
        Log::Warning("Rigidbody velocity must be finite; using zero");
        velocity_ = Vec3(0);
        return;
    }
    velocity_ = v;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!Finite(w)) {
        Log::Warning("Rigidbody angular velocity must be finite; using zero");
        angularVelocity_ = Vec3(0);
        return;
    }
    angularVelocity_ = w;
}

void Rigidbody::SetConstraints(int flags) {
    // FreezeAll is 126, bits 1 to 6, so bit 0 and bits from 128 up are unknown: 131 warns and is
    // stored as 2.
    if (flags & ~RigidbodyConstraints::FreezeAll)
        Log::Warning("Rigidbody constraints " + std::to_string(flags) +
                     " carry unknown flags; they are ignored");
    constraints_ = flags & RigidbodyConstraints::FreezeAll;
}

void Rigidbody::SetDamping(float perSecond) {
    // The negated test also catches NaN, which compares false with everything; infinity passes it
    // and needs the second test.
    if (!(perSecond >= 0) || !std::isfinite(perSecond)) {
        Log::Warning("Rigidbody damping must be a finite number of at least 0; using 0");
        perSecond = 0;
    }
    damping_ = perSecond;
}

void Rigidbody::MovePosition(const Vec3& position) {
    if (!Finite(position)) {
        Log::Warning("Rigidbody.MovePosition needs a finite position; ignored");
        return;
    }
    // Only the latest request is kept; a rejected one leaves an earlier request standing.
    pendingMove_ = position;
}

void Rigidbody::OnEnable() {
    joined_ = &world().Service<Physics>();
    joined_->Add(this, world());
}

void Rigidbody::OnDisable() {
    if (joined_) joined_->Remove(this);
    joined_ = nullptr;
    // A move not yet applied is dropped, so it cannot jump the body after a later enable.
    pendingMove_.reset();
}

void Rigidbody::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    // The locals start from the current values, so a read that leaves one untouched changes
    // nothing.
    Vec3 v = velocity_, w = angularVelocity_;
    read.Vector3("velocity", v);
    read.Vector3("angularVelocity", w);
    SetVelocity(v);
    SetAngularVelocity(w);
    int flags = constraints_;
    read.Int("constraints", flags);
    SetConstraints(flags);
    read.Bool("useGravity", useGravity_);
    read.Bool("isKinematic", isKinematic_);
    float d = damping_;
    read.Float("damping", d);
    SetDamping(d);
}

}  // namespace engine
