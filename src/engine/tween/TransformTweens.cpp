/*
 * Turns a request on a transform into a getter and a setter and hands both to the Tweens service
 * of the owner's world, which returns the handle. The creating functions reach that service
 * through Bind, directly or by way of a shared function, and a transform without an object yields
 * an empty handle. Single axes share MoveAxis, while the scalar and Euler overloads convert their
 * argument and forward. Kill and count calls find tweens by lifetime, the same key under which the
 * tweens were bound.
 */
#include "engine/tween/TransformTweens.h"

#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {

// The tween service of the transform's world and the lifetime the tween dies with. The
// getters and setters below capture the transform: the binding keeps them from outliving it.
struct Bound {
    // Null marks a failed Bind; callers test this field before they use the other two.
    Tweens* tweens = nullptr;
    Lifetime* lifetime = nullptr;
    Transform* t = nullptr;
};

Bound Bind(Transform& transform) {
    GameObject* owner = transform.gameObject();
    if (!owner) {
        Log::Error("tweens: a transform without an object cannot be tweened");
        return {};
    }
    // The lifetime is the object's, not the transform's own, so KillTweens and TweenCount on the
    // object cover these tweens.
    return {&Tweens::Of(owner->world()), &owner->lifetime(), &transform};
}

// The axis indexes the vector directly and must be 0, 1 or 2. An empty handle comes back when Bind
// fails.
Tween MoveAxis(Transform& transform, int axis, bool local, float to, float duration) {
    Bound b = Bind(transform);
    if (!b.tweens) return {};
    Transform* t = b.t;
    auto get = [t, axis, local] { return (local ? t->localPosition() : t->position())[axis]; };
    auto set = [t, axis, local](float v) {
        // The position is read afresh on every call and only one component replaced. A value
        // cached here would undo what other tweens or code did to the other two axes.
        Vec3 p = local ? t->localPosition() : t->position();
        p[axis] = v;
        local ? t->SetLocalPosition(p) : t->SetPosition(p);
    };
    return b.tweens->To(b.lifetime, get, set, to, duration);
}

}  // namespace

Tween TweenMove(Transform& transform, const Vec3& to, float duration) {
    Bound b = Bind(transform);
    if (!b.tweens) return {};
    Transform* t = b.t;
    // The setter writes all three axes, so a change made elsewhere to any of them is overwritten
    // at the next step. Use the single-axis tweens when several sources move one object.
    return b.tweens->To(
        b.lifetime, [t] { return t->position(); }, [t](const Vec3& p) { t->SetPosition(p); }, to,
        duration);
}

Tween TweenMoveLocal(Transform& transform, const Vec3& to, float duration) {
    Bound b = Bind(transform);
    if (!b.tweens) return {};
    Transform* t = b.t;
    return b.tweens->To(
        b.lifetime, [t] { return t->localPosition(); },
        [t](const Vec3& p) { t->SetLocalPosition(p); }, to, duration);
}

Tween TweenMoveX(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 0, false, to, duration);
}
Tween TweenMoveY(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 1, false, to, duration);
}
Tween TweenMoveZ(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 2, false, to, duration);
}
Tween TweenMoveLocalX(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 0, true, to, duration);
}
Tween TweenMoveLocalY(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 1, true, to, duration);
}
Tween TweenMoveLocalZ(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 2, true, to, duration);
}

Tween TweenScale(Transform& transform, const Vec3& to, float duration) {
    Bound b = Bind(transform);
    if (!b.tweens) return {};
    Transform* t = b.t;
    return b.tweens->To(
        b.lifetime, [t] { return t->localScale(); }, [t](const Vec3& s) { t->SetLocalScale(s); },
        to, duration);
}

Tween TweenScale(Transform& transform, float to, float duration) {
    // One number fills all three axes: 2 becomes (2, 2, 2).
    return TweenScale(transform, Vec3(to), duration);
}

Tween TweenRotate(Transform& transform, const Quat& to, float duration) {
    Bound b = Bind(transform);
    if (!b.tweens) return {};
    Transform* t = b.t;
    return b.tweens->To(
        b.lifetime, [t] { return t->rotation(); }, [t](const Quat& q) { t->SetRotation(q); }, to,
        duration);
}

Tween TweenRotate(Transform& transform, const Vec3& eulerTo, float duration) {
    // The angles become one orientation, so whole turns are lost: 370 degrees about an axis ends
    // where 10 would. TweenLocalRotateBy keeps them.
    return TweenRotate(transform, EulerToQuat(eulerTo), duration);
}

Tween TweenLocalRotate(Transform& transform, const Quat& to, float duration) {
    Bound b = Bind(transform);
    if (!b.tweens) return {};
    Transform* t = b.t;
    return b.tweens->To(
        b.lifetime, [t] { return t->localRotation(); },
        [t](const Quat& q) { t->SetLocalRotation(q); }, to, duration);
}

Tween TweenLocalRotate(Transform& transform, const Vec3& eulerTo, float duration) {
    // Whole turns are lost here too, as in the world version.
    return TweenLocalRotate(transform, EulerToQuat(eulerTo), duration);
}

Tween TweenLocalRotateBy(Transform& transform, const Vec3& degrees, float duration) {
    Bound b = Bind(transform);
    if (!b.tweens) return {};
    Transform* t = b.t;
    // A quaternion tween would take the short way; this one counts the turn out from 0 to 1.
    auto start = std::make_shared<Quat>(1, 0, 0, 0);
    auto get = [t, start] {
        *start = t->localRotation();
        return 0.f;
    };
    auto set = [t, start, degrees](float u) {
        // Each step is computed from the saved start, so rounding does not build up. For degrees
        // (0, 1080, 0), u = 0.25 turns 270 about y and u = 1 turns the full 1080. Multiplying on
        // the right makes the turn follow the object's own axes; swapping the factors would turn
        // it about the parent's.
        t->SetLocalRotation(*start * EulerToQuat(degrees * u));
    };
    return b.tweens->To(b.lifetime, get, set, 1.f, duration);
}

Tween TweenShakeRotation(Transform& transform, float duration, const Vec3& strength, int vibrato,
                         float randomness, bool fadeOut) {
    Bound b = Bind(transform);
    if (!b.tweens) return {};
    Transform* t = b.t;
    // Both closures use the local rotation, so turning a parent does not disturb the shake.
    return b.tweens->ShakeRotation(
        b.lifetime, [t] { return t->localRotation(); },
        [t](const Quat& q) { t->SetLocalRotation(q); }, duration, strength, vibrato, randomness,
        fadeOut);
}

Tween TweenShakeRotation(Transform& transform, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
    return TweenShakeRotation(transform, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween TweenPath(Transform& transform, std::vector<Vec3> points, float duration, int resolution) {
    Bound b = Bind(transform);
    if (!b.tweens) return {};
    Transform* t = b.t;
    // The points are taken as world positions, since both closures work on the world position.
    return b.tweens->Path(
        b.lifetime, [t] { return t->position(); }, [t](const Vec3& p) { t->SetPosition(p); },
        std::move(points), duration, resolution);
}

int KillTweens(GameObject& target, bool complete) {
    return Tweens::Of(target.world()).Kill(target.lifetime(), complete);
}

int KillTweens(Component& target, bool complete) {
    // A component without an object has no world to ask, so this must come before world() is used.
    if (!target.gameObject()) return 0;
    return Tweens::Of(target.world()).Kill(target.lifetime(), complete);
}

int TweenCount(GameObject& target) {
    return Tweens::Of(target.world()).Count(target.lifetime());
}

int TweenCount(Component& target) {
    // The same guard as in KillTweens: no object counts as no tweens.
    if (!target.gameObject()) return 0;
    return Tweens::Of(target.world()).Count(target.lifetime());
}

}  // namespace engine
