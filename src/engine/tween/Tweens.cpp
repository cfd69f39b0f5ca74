/*
 * Owns the running tweens of a world and advances them once per frame through a frame hook. The
 * factory methods build a core, give it its timing and pass it to Add, which ties it to this
 * service and its target and puts it in active_. Update walks that list, and Sweep then drops
 * whatever has finished, been killed or moved into a sequence. Callbacks may add, kill or complete
 * tweens at any point, so the list is not shortened during a pass, and bulk operations work on a
 * copy of the matches.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/ValueTweens.h"

namespace engine {

using detail::TweenCore;

Tweens& Tweens::Of(World& world) {
    Tweens& tweens = world.Service<Tweens>();
    // The service is made without a world, so the first call through here installs the hook and
    // later calls skip it.
    if (!tweens.world_) tweens.Bind(world);
    return tweens;
}

Tweens::~Tweens() {
    // The hook captures this, so it must be gone before the object is.
    if (world_ && hook_) world_->RemoveFrameHook(hook_);
    // Handles can outlive the service; with a null owner, their Kill and Complete skip the sweep.
    for (auto& t : active_) t->owner = nullptr;
    // The cores are released from a local list, so code run by their captures finds active_
    // already empty.
    auto gone = std::move(active_);
    active_.clear();
}

void Tweens::Bind(World& world) {
    world_ = &world;
    hook_ = world.AddFrameHook(World::Phase::AfterUpdate, [this](float deltaTime) {
        Update(deltaTime, world_->time().unscaledDeltaTime());
    });
}

// Covers an instance that was not obtained through Of. It binds only when the current world's own
// service is this very object, and otherwise warns a single time.
void Tweens::EnsureBound() {
    if (world_) return;
    World* world = World::CurrentOrNull();
    if (world && world->FindService<Tweens>() == this) {
        Bind(*world);
    } else if (!warnedUnbound_) {
        warnedUnbound_ = true;
        Log::Warning("tweens: not reached through Tweens::Of(world); nothing will run them");
    }
}

Tween Tweens::Add(std::shared_ptr<TweenCore> core, Lifetime* target) {
    EnsureBound();
    core->owner = this;
    // Without a world this is -1 while Update uses -2, so the two never match and a manual Update
    // advances such tweens at once.
    core->createdFrame = world_ ? world_->time().frameCount() : -1;
    core->BindTarget(target);
    active_.push_back(core);
    return Tween(core);
}

namespace {
// Returns the core so that the duration can be set inside the call to Add; SetDuration turns an
// invalid time into 0.
template <class Core>
std::shared_ptr<Core> Timed(std::shared_ptr<Core> core, float duration) {
    core->SetDuration(duration);
    return core;
}
}  // namespace

// The overloads differ only in value type, which selects the matching MakeValueTween. Nothing is
// read here: the getter first runs when the tween starts.
Tween Tweens::To(Lifetime* target, std::function<float()> get, std::function<void(float)> set,
                 float end, float duration) {
    return Add(Timed(detail::MakeValueTween(std::move(get), std::move(set), end), duration),
               target);
}

Tween Tweens::To(Lifetime* target, std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                 const Vec2& end, float duration) {
    return Add(Timed(detail::MakeValueTween(std::move(get), std::move(set), end), duration),
               target);
}

Tween Tweens::To(Lifetime* target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                 const Vec3& end, float duration) {
    return Add(Timed(detail::MakeValueTween(std::move(get), std::move(set), end), duration),
               target);
}

Tween Tweens::To(Lifetime* target, std::function<Quat()> get, std::function<void(const Quat&)> set,
                 const Quat& end, float duration) {
    return Add(Timed(detail::MakeValueTween(std::move(get), std::move(set), end), duration),
               target);
}

Tween Tweens::To(Lifetime* target, std::function<Color()> get,
                 std::function<void(const Color&)> set, const Color& end, float duration) {
    return Add(Timed(detail::MakeValueTween(std::move(get), std::move(set), end), duration),
               target);
}

Tween Tweens::Path(Lifetime* target, std::function<Vec3()> get,
                   std::function<void(const Vec3&)> set, std::vector<Vec3> points, float duration,
                   int resolution) {
    if (resolution < 1) {
        Log::Warning("tweens: a path needs a resolution of 1 or more; using 1");
        resolution = 1;
    }
    return Add(
        Timed(detail::MakePathTween(std::move(get), std::move(set), std::move(points), resolution),
              duration),
        target);
}

Tween Tweens::ShakeRotation(Lifetime* target, std::function<Quat()> get,
                            std::function<void(const Quat&)> set, float duration,
                            const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    if (vibrato < 1) {
        Log::Warning("tweens: a shake needs a vibrato of 1 or more; using 1");
        vibrato = 1;
    }
    // The negated test also catches NaN, which std::clamp would not bring into range, so it is set
    // to 0 separately.
    if (!(randomness >= 0 && randomness <= 180)) {
        Log::Warning("tweens: shake randomness runs from 0 to 180 degrees; clamping");
        randomness = std::isnan(randomness) ? 0.f : std::clamp(randomness, 0.f, 180.f);
    }
    // Add binds as well, but the world's random generator is needed before that, while the shake
    // is being built.
    EnsureBound();
    Random fallback;
    // The generator is used only while the keys are drawn and is not kept by the tween, so a local
    // fallback is enough.
    Random& random = world_ ? world_->random() : fallback;
    auto core = detail::MakeShakeTween(std::move(get), std::move(set), duration, strength, vibrato,
                                       randomness, fadeOut, random);
    return Add(Timed(std::move(core), duration), target);
}

// The duration stays 0, so the tween completes in the very step that uses up the delay. Killing it
// drops the callback, while completing it early calls the callback right away.
Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, Lifetime* target) {
    auto core = std::make_shared<detail::CallCore>();
    core->SetDelay(seconds);
    core->onComplete = std::move(callback);
    return Add(std::move(core), target);
}

// A sequence starts with no duration and grows as items are added. Left empty until its first
// advance, it completes there and then takes no more items.
Sequence Tweens::NewSequence(Lifetime* target) {
    return Sequence(Add(std::make_shared<detail::SequenceCore>(), target).Core());
}

int Tweens::Kill(const Lifetime& target, bool complete) {
    // Complete and Kill can sweep active_ or run callbacks that add to it, so matches are gathered
    // first, and the shared pointers keep them alive until the end.
    std::vector<std::shared_ptr<TweenCore>> matches;
    for (const auto& t : active_)
        if (!t->parent && t->Active() && t->BoundTo(target)) matches.push_back(t);
    for (const auto& t : matches) complete ? t->Complete() : t->Kill();
    return static_cast<int>(matches.size());
}

int Tweens::Count(const Lifetime& target) const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(), [&](const auto& t) {
        // A child placed in a sequence during an update stays in active_ until the sweep, so the
        // parent test keeps it from being counted on its own.
        return !t->parent && t->Active() && t->BoundTo(target);
    }));
}

int Tweens::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> matches;
    for (const auto& t : active_)
        if (!t->parent && t->Active()) matches.push_back(t);
    for (const auto& t : matches) complete ? t->Complete() : t->Kill();
    return static_cast<int>(matches.size());
}

int Tweens::ActiveCount() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(),
                                          [](const auto& t) { return !t->parent && t->Active(); }));
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    // A callback that calls Update would otherwise advance tweens twice and sweep the list under
    // the outer loop.
    if (inUpdate_) return;
    inUpdate_ = true;
    int64_t frame = world_ ? world_->time().frameCount() : -2;
    // Tweens added from callbacks during the pass land beyond count and wait for the next one.
    size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        // The list keeps every entry alive until the sweep below, whatever the callbacks do.
        TweenCore* t = active_[i].get();
        if (t->parent || t->done() || t->killed() || t->paused) continue;
        if (t->createdFrame == frame) continue;  // made during this frame, before the pass
        if (!t->TargetAlive()) {
            t->KillQuietly();
            continue;
        }
        t->Advance(t->unscaled ? unscaledDeltaTime : deltaTime, true);
    }
    // Cleared before the sweep, so tweens ended by code that runs while cores are freed are swept
    // in turn.
    inUpdate_ = false;
    Sweep();
}

void Tweens::Sweep() {
    auto stays = [](const auto& t) { return !t->parent && !t->done() && !t->killed(); };
    if (std::all_of(active_.begin(), active_.end(), stays)) return;  // most frames
    // Finished tweens are freed after the list is consistent again: their callbacks' captures
    // may run code as they go.
    auto keep = std::stable_partition(active_.begin(), active_.end(), stays);
    std::vector<std::shared_ptr<TweenCore>> gone(std::make_move_iterator(keep),
                                                 std::make_move_iterator(active_.end()));
    active_.erase(keep, active_.end());
}

}  // namespace engine
