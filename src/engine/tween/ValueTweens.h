/*
 * Declares the factories that wrap a getter and a setter for some value in a tween, handed back as
 * a shared TweenCore so that callers need not know the concrete type.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {
// Used below only as a reference, so this declaration is enough without its header.
class Random;
}

namespace engine::detail {

// The tweens behind Tweens::To, Path and ShakeRotation.
std::shared_ptr<TweenCore> MakeValueTween(std::function<float()> get,
                                          std::function<void(float)> set, float end);
std::shared_ptr<TweenCore> MakeValueTween(std::function<Vec2()> get,
                                          std::function<void(const Vec2&)> set, const Vec2& end);
std::shared_ptr<TweenCore> MakeValueTween(std::function<Vec3()> get,
                                          std::function<void(const Vec3&)> set, const Vec3& end);
std::shared_ptr<TweenCore> MakeValueTween(std::function<Quat()> get,
                                          std::function<void(const Quat&)> set, const Quat& end);
std::shared_ptr<TweenCore> MakeValueTween(std::function<Color()> get,
                                          std::function<void(const Color&)> set, const Color& end);
// Takes the points by value, so a caller can move its list in; unlike the shake below, no duration
// is passed.
std::shared_ptr<TweenCore> MakePathTween(std::function<Vec3()> get,
                                         std::function<void(const Vec3&)> set,
                                         std::vector<Vec3> points, int resolution);
// Has no end value: strength and duration are passed instead, and the caller supplies the Random.
std::shared_ptr<TweenCore> MakeShakeTween(std::function<Quat()> get,
                                          std::function<void(const Quat&)> set, float duration,
                                          const Vec3& strength, int vibrato, float randomness,
                                          bool fadeOut, Random& random);

}  // namespace engine::detail
