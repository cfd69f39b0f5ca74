#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
class TweenCore;
}

enum class LoopType {
    Restart,  // every loop starts again from the start value
    Yoyo,     // every other loop runs backwards
};

// A handle to a running tween or sequence. Cheap to copy and safe to keep: once the tween has
// completed or been killed (or its world is gone) every call is a no-op and IsActive is false.
// Setters return a copy of the handle, so calls chain:
//   TweenMove(t, to, 0.5f).SetEase(Ease::Linear).OnComplete([] { ... });
// Settings are read when the tween runs, so set them in the frame that creates the tween.
class Tween {
  public:
    Tween() = default;

    // Not yet completed nor killed. A tween inside a sequence is active while its sequence is.
    bool IsActive() const;
    // Active and not paused (also while waiting out its delay).
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    // Seconds of one loop (a sequence: its whole timeline); 0 when the tween is gone.
    float Duration() const;
    int CompletedLoops() const;

    Tween SetEase(Ease ease) const;
    // count < 0 loops forever; 0 counts as 1.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween SetDelay(float seconds) const;
    // The end value is an offset from the start value (a turn after the start for rotations).
    Tween SetRelative(bool relative = true) const;
    // Runs on the unscaled clock, so it plays while the time scale is 0.
    Tween SetUnscaled(bool unscaled = true) const;

    // Called once, when the last loop ends (also on Complete and Kill(true)); never on Kill().
    Tween OnComplete(std::function<void()> callback) const;
    // Called at the end of every loop, the last one included.
    Tween OnStepComplete(std::function<void()> callback) const;
    // Called after every frame's new value has been applied.
    Tween OnUpdate(std::function<void()> callback) const;

    // Stops the tween where it is without callbacks; with complete, as Complete().
    void Kill(bool complete = false) const;
    // Jumps to the end (an endless loop: the end of its current loop) and calls OnComplete.
    void Complete() const;
    void Pause() const;
    void Play() const;

    // Internal: the state behind the handle.
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> Core() const { return core_.lock(); }

  private:
    std::weak_ptr<detail::TweenCore> core_;
};

// A timeline of tweens, intervals and callbacks with its own delay, loops and callbacks. Build it
// in the frame that creates it; tweens put into it stop running on their own and are driven by
// the sequence (their own delay and loops count inside their slot). Ease has no effect on a
// sequence. Callbacks fire on forward runs only (not while a yoyo loop runs back).
class Sequence : public Tween {
  public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    // After everything so far.
    Sequence Append(const Tween& tween) const;
    // At the same time as the item added last.
    Sequence Join(const Tween& tween) const;
    // At a time from the start of the sequence.
    Sequence Insert(float atSeconds, const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything already in the sequence later by seconds.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;
};

}  // namespace engine
