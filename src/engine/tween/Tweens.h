#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {

class World;

// The world's tweens. Get it with Tweens::Of(world), which hooks it into the frame: every frame,
// after the components' updates, each tween advances by the frame time (scaled, or unscaled when
// asked). A tween starts advancing in the frame after the one that created it, so it lands when
// the time since its creation reaches its delay plus duration, exactly on its end value.
//
// A tween bound to a target (the Lifetime of an object or component) is killed quietly, without
// callbacks, once that target is destroyed; getters and setters are never called after that, so
// they may capture the target by reference. Pass a null target for a tween that is bound to
// nothing. Getters are read when the tween starts (after its delay), not when it is made.
class Tweens {
  public:
    // The world's tween service, hooked into its frame on first use.
    static Tweens& Of(World& world);

    Tweens() = default;
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // From the getter's value at the start to end over duration seconds.
    Tween To(Lifetime* target, std::function<float()> get, std::function<void(float)> set,
             float end, float duration);
    Tween To(Lifetime* target, std::function<Vec2()> get, std::function<void(const Vec2&)> set,
             const Vec2& end, float duration);
    Tween To(Lifetime* target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
             const Vec3& end, float duration);
    // Spherical, the short way round; relative means end is turned on after the start.
    Tween To(Lifetime* target, std::function<Quat()> get, std::function<void(const Quat&)> set,
             const Quat& end, float duration);
    Tween To(Lifetime* target, std::function<Color()> get, std::function<void(const Color&)> set,
             const Color& end, float duration);

    // Along a Catmull-Rom curve from the start position through points (a first point equal to
    // the start is skipped), at an even speed measured with resolution samples per segment.
    Tween Path(Lifetime* target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
               std::vector<Vec3> points, float duration, int resolution = 10);

    // Shakes a rotation about its start: vibrato swings per second to random sides (each one
    // differs from the opposite of the last by up to randomness degrees), each reaching strength
    // degrees on its widest shaken axis, shrinking to nothing when fadeOut. Ends on the start
    // rotation. Linear unless an ease is set.
    Tween ShakeRotation(Lifetime* target, std::function<Quat()> get,
                        std::function<void(const Quat&)> set, float duration, const Vec3& strength,
                        int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // Calls callback after seconds (a tween with nothing to move).
    Tween DelayedCall(float seconds, std::function<void()> callback, Lifetime* target = nullptr);
    Sequence NewSequence(Lifetime* target = nullptr);

    // Tweens and sequences bound to target (not those inside sequences); returns how many.
    int Kill(const Lifetime& target, bool complete = false);
    int Count(const Lifetime& target) const;
    int KillAll(bool complete = false);
    // Running tweens and sequences, each sequence counted once.
    int ActiveCount() const;

    // One step of every tween; the frame hook calls it. Tweens made during the current frame
    // (in its updates or in tween callbacks) wait for the next one.
    void Update(float deltaTime, float unscaledDeltaTime);

  private:
    friend class detail::TweenCore;
    Tween Add(std::shared_ptr<detail::TweenCore> core, Lifetime* target);
    void Bind(World& world);
    void EnsureBound();
    void Sweep();

    World* world_ = nullptr;
    int hook_ = 0;
    bool inUpdate_ = false;
    bool warnedUnbound_ = false;
    std::vector<std::shared_ptr<detail::TweenCore>> active_;
};

}  // namespace engine
