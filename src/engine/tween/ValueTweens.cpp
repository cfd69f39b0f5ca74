/*
 * Supplies the tweens that move something: plain values, positions along a curve and rotation
 * shakes. Each one reads its getter in Begin, when the tween starts, and in Render turns the loop
 * position into eased progress and passes the resulting value to the setter. Target life is
 * checked again before the setter runs, since a callback earlier in the same step may have
 * destroyed the target. The factories at the end hide the concrete classes behind TweenCore; the
 * shake factory also draws all its random keys up front.
 */
#include "engine/tween/ValueTweens.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/tween/CatmullRomPath.h"

namespace engine::detail {

namespace {

// a * (1 - t) + b * t lands exactly on a at 0 and on b at 1.
float Mix(float a, float b, float t) {
    // For 2 to 10 at 0.25 this gives 1.5 + 2.5 = 4. Progress outside 0 to 1 is not clamped, so it
    // carries the value past an end.
    return a * (1 - t) + b * t;
}
Vec2 Mix(const Vec2& a, const Vec2& b, float t) {
    return a * (1 - t) + b * t;
}
Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return a * (1 - t) + b * t;
}
Color Mix(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
// Unlike the number versions, progress outside 0 to 1 is held at the nearer end. The early returns
// also hand back the exact end rotation, with no rounding from slerp or normalize.
Quat Mix(const Quat& a, const Quat& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    // The short way round: q and -q are the same turn.
    Quat to = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, to, t));
}

float Offset(float start, float by) {
    return start + by;
}
Vec2 Offset(const Vec2& start, const Vec2& by) {
    return start + by;
}
Vec3 Offset(const Vec3& start, const Vec3& by) {
    return start + by;
}
// Channels are added without clamping, so an alpha of 0.5 offset by 0.7 gives 1.2.
Color Offset(const Color& start, const Color& by) {
    return {start.r + by.r, start.g + by.g, start.b + by.b, start.a + by.a};
}
// The order matters: with by on the right, the turn is made about the axes of start, not those of
// the parent space.
Quat Offset(const Quat& start, const Quat& by) {
    return start * by;
}

template <class T>
class ValueTween : public TweenCore {
  public:
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, const T& to)
        : get_(std::move(get)), set_(std::move(set)), to_(to) {}

  protected:
    void Begin() override {
        start_ = get_ ? get_() : T{};
        // The end is fixed once, together with the start: from 3, a relative 5 ends at 8, whatever
        // else changes the value later.
        end_ = relative ? Offset(start_, to_) : to_;
    }
    void Render(int leg, double pos, bool) override {
        if (!TargetAlive()) return KillQuietly();
        if (set_) set_(Mix(start_, end_, Progress(leg, pos)));
    }

  private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T to_;
    T start_{};
    T end_{};
};

template <class T>
std::shared_ptr<TweenCore> Make(std::function<T()> get, std::function<void(const T&)> set,
                                const T& end) {
    return std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end);
}

class PathTween : public TweenCore {
  public:
    PathTween(std::function<Vec3()> get, std::function<void(const Vec3&)> set,
              std::vector<Vec3> points, int resolution)
        : get_(std::move(get)),
          set_(std::move(set)),
          waypoints_(std::move(points)),
          resolution_(resolution) {}

  protected:
    void Begin() override {
        Vec3 start = get_ ? get_() : Vec3(0);
        std::vector<Vec3> points{start};
        // Each point is copied, so shifting it for a relative path leaves waypoints_ as given.
        for (Vec3 p : waypoints_) {
            if (relative) p += start;
            // A path often names its start as its first point; a second copy would stall it.
            if (points.size() == 1 && glm::length(p - start) < 1e-5f) continue;
            points.push_back(p);
        }
        // Built here and not in the constructor, because the curve depends on the start position
        // the getter has just returned.
        path_ = CatmullRomPath(std::move(points), resolution_);
    }
    void Render(int leg, double pos, bool) override {
        if (!TargetAlive()) return KillQuietly();
        if (set_) set_(path_.PointAt(Progress(leg, pos)));
    }

  private:
    std::function<Vec3()> get_;
    std::function<void(const Vec3&)> set_;
    std::vector<Vec3> waypoints_;
    int resolution_;
    CatmullRomPath path_;
};

class ShakeTween : public TweenCore {
  public:
    ShakeTween(std::function<Quat()> get, std::function<void(const Quat&)> set,
               std::vector<Vec3> keys)
        : get_(std::move(get)), set_(std::move(set)), keys_(std::move(keys)) {
        // Set in the constructor, so an ease chosen afterwards replaces it.
        ease = Ease::Linear;
    }

  protected:
    void Begin() override { start_ = get_ ? get_() : Quat(1, 0, 0, 0); }
    void Render(int leg, double pos, bool) override {
        if (!TargetAlive()) return KillQuietly();
        if (!set_) return;
        float t = Progress(leg, pos);
        // Both ends give back the captured rotation itself. Stopping at fewer than two keys also
        // keeps the size - 2 below from wrapping around.
        if (t >= 1 || t <= 0 || keys_.size() < 2) return set_(start_);
        // With 5 keys, progress 0.3 gives 1.2: key 1 blended 0.2 of the way to key 2.
        float at = t * static_cast<float>(keys_.size() - 1);
        // Rounding can bring the position up to the last key, and the cap keeps k + 1 inside the
        // list.
        size_t k = std::min(static_cast<size_t>(at), keys_.size() - 2);
        Vec3 offset = Mix(keys_[k], keys_[k + 1], at - static_cast<float>(k));
        set_(start_ * EulerToQuat(offset));
    }

  private:
    std::function<Quat()> get_;
    std::function<void(const Quat&)> set_;
    std::vector<Vec3> keys_;  // Euler offsets at even times, zero at both ends
    Quat start_{1, 0, 0, 0};
};

// A vector close to zero has no dependable direction and would be divided by almost nothing, so a
// fixed axis stands in for it.
Vec3 RandomDirection(Random& random) {
    Vec3 d = random.InsideUnitSphere();
    float len = glm::length(d);
    return len > 1e-3f ? d / len : Vec3(1, 0, 0);
}

}  // namespace

std::shared_ptr<TweenCore> MakeValueTween(std::function<float()> get,
                                          std::function<void(float)> set, float end) {
    std::function<void(const float&)> setter;
    // An empty setter is left empty. Wrapped in the lambda it would pass the check in Render and
    // then throw when called.
    if (set) setter = [set = std::move(set)](const float& v) { set(v); };
    return Make<float>(std::move(get), std::move(setter), end);
}
std::shared_ptr<TweenCore> MakeValueTween(std::function<Vec2()> get,
                                          std::function<void(const Vec2&)> set, const Vec2& end) {
    return Make<Vec2>(std::move(get), std::move(set), end);
}
std::shared_ptr<TweenCore> MakeValueTween(std::function<Vec3()> get,
                                          std::function<void(const Vec3&)> set, const Vec3& end) {
    return Make<Vec3>(std::move(get), std::move(set), end);
}
std::shared_ptr<TweenCore> MakeValueTween(std::function<Quat()> get,
                                          std::function<void(const Quat&)> set, const Quat& end) {
    return Make<Quat>(std::move(get), std::move(set), end);
}
std::shared_ptr<TweenCore> MakeValueTween(std::function<Color()> get,
                                          std::function<void(const Color&)> set, const Color& end) {
    return Make<Color>(std::move(get), std::move(set), end);
}

std::shared_ptr<TweenCore> MakePathTween(std::function<Vec3()> get,
                                         std::function<void(const Vec3&)> set,
                                         std::vector<Vec3> points, int resolution) {
    return std::make_shared<PathTween>(std::move(get), std::move(set), std::move(points),
                                       resolution);
}

std::shared_ptr<TweenCore> MakeShakeTween(std::function<Quat()> get,
                                          std::function<void(const Quat&)> set, float duration,
                                          const Vec3& strength, int vibrato, float randomness,
                                          bool fadeOut, Random& random) {
    // One key per shake; each swings to the far side of the last, turned by up to randomness.
    int n = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
    std::vector<Vec3> keys(static_cast<size_t>(n) + 1, Vec3(0));
    Vec3 dir = RandomDirection(random);
    for (int k = 1; k < n; ++k) {
        // With n = 5 the swings fade through 1, 0.75, 0.5 and 0.25, and the closing zero key
        // continues the same line.
        float fade = fadeOut ? static_cast<float>(n - k) / static_cast<float>(n - 1) : 1.f;
        // Scaled so that every swing reaches the full strength on its widest shaken axis.
        float widest = 0;
        // Axes without strength are ignored. A direction of (0.5, 0.2, 0.8) with strength (10, 0,
        // 0) is divided by 0.5, so the x swing is the full 10.
        for (int i = 0; i < 3; ++i)
            if (strength[i] != 0) widest = std::max(widest, std::abs(dir[i]));
        // If the direction hardly touches the shaken axes, dividing would blow up, so the swing
        // alternates between plus and minus full strength instead.
        Vec3 swing = widest > 1e-4f ? dir / widest : Vec3(k % 2 ? 1.f : -1.f);
        keys[static_cast<size_t>(k)] = swing * strength * fade;
        // The axis is perpendicular to dir, so the turn below moves the direction by the whole
        // drawn angle. A random direction parallel to dir gives a zero cross product, hence the
        // second try with the y axis and, when dir lies along y itself, the x axis.
        Vec3 axis = glm::cross(dir, RandomDirection(random));
        if (glm::length(axis) < 1e-3f) axis = glm::cross(dir, Vec3(0, 1, 0));
        if (glm::length(axis) < 1e-3f) axis = Vec3(1, 0, 0);
        // Starting from -dir sends the next swing to the opposite side; with a randomness of 0 it
        // is an exact reversal.
        dir = glm::normalize(AngleAxis(random.Range(-randomness, randomness), axis) * -dir);
    }
    // The keys are final from here on, so each loop of the tween repeats the same shake.
    return std::make_shared<ShakeTween>(std::move(get), std::move(set), std::move(keys));
}

}  // namespace engine::detail
