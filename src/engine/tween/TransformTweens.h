#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Tweens of a transform, bound to its object: they die quietly with it. Built on Tweens.

Tween TweenMove(Transform& transform, const Vec3& to, float duration);
Tween TweenMoveLocal(Transform& transform, const Vec3& to, float duration);
// One axis of the position; the other axes stay free for other tweens or code.
Tween TweenMoveX(Transform& transform, float to, float duration);
Tween TweenMoveY(Transform& transform, float to, float duration);
Tween TweenMoveZ(Transform& transform, float to, float duration);
Tween TweenMoveLocalX(Transform& transform, float to, float duration);
Tween TweenMoveLocalY(Transform& transform, float to, float duration);
Tween TweenMoveLocalZ(Transform& transform, float to, float duration);

// Local scale.
Tween TweenScale(Transform& transform, const Vec3& to, float duration);
Tween TweenScale(Transform& transform, float to, float duration);

// To a rotation the short way round (world or local; Euler angles in degrees).
Tween TweenRotate(Transform& transform, const Quat& to, float duration);
Tween TweenRotate(Transform& transform, const Vec3& eulerTo, float duration);
Tween TweenLocalRotate(Transform& transform, const Quat& to, float duration);
Tween TweenLocalRotate(Transform& transform, const Vec3& eulerTo, float duration);
// Turns by degrees about the object's own axes, whole turns included (1080 is three turns).
Tween TweenLocalRotateBy(Transform& transform, const Vec3& degrees, float duration);

// Shakes the local rotation; see Tweens::ShakeRotation. A float strength is the same on all axes.
Tween TweenShakeRotation(Transform& transform, float duration, const Vec3& strength,
                         int vibrato = 10, float randomness = 90, bool fadeOut = true);
Tween TweenShakeRotation(Transform& transform, float duration, float strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);

// The world position along a Catmull-Rom path through points; see Tweens::Path.
Tween TweenPath(Transform& transform, std::vector<Vec3> points, float duration,
                int resolution = 10);

// Tweens bound to the object (or the component); returns how many were killed.
int KillTweens(GameObject& target, bool complete = false);
int KillTweens(Component& target, bool complete = false);
int TweenCount(GameObject& target);
int TweenCount(Component& target);

}  // namespace engine
