#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Tweens;
}

namespace engine::detail {

// The state behind a Tween handle: timing, loops, callbacks and the target binding. Subclasses
// say what a point in time looks like (Render) and read their start value (Begin).
class TweenCore {
  public:
    virtual ~TweenCore() = default;

    // --- settings -----------------------------------------------------------------------
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // < 0: forever
    bool relative = false;
    bool unscaled = false;
    bool paused = false;
    std::function<void()> onComplete;
    std::function<void()> onStep;
    std::function<void()> onUpdate;

    void SetDuration(double seconds);
    double duration() const { return duration_; }
    void SetDelay(double seconds);
    double delay() const { return delay_; }

    // --- binding ------------------------------------------------------------------------
    void BindTarget(Lifetime* target);
    bool TargetAlive() const { return !bound_ || !watch_.expired(); }
    bool BoundTo(const Lifetime& target) const;

    // --- state --------------------------------------------------------------------------
    Tweens* owner = nullptr;
    TweenCore* parent = nullptr;  // the sequence that drives it, if any
    int64_t createdFrame = 0;

    TweenCore* Root();
    const TweenCore* Root() const;
    bool started() const { return started_; }
    bool done() const { return done_; }
    bool killed() const { return killed_; }
    int completedLoops() const { return completed_; }
    // Not finished, not killed, target alive (judged on the outermost sequence).
    bool Active() const;
    // The whole run: delay plus every loop; infinite for endless loops.
    double Span() const;

    // --- driving ------------------------------------------------------------------------
    // Moves time on by dt seconds, firing callbacks when fire is set.
    void Advance(double dt, bool fire);
    // Moves to a time from the start of the run (delay included); going back replays silently.
    void Seek(double time, bool fire);
    void Complete();
    void Kill();
    // The target is gone: the outermost tween dies without callbacks.
    void KillQuietly();

  protected:
    virtual void Begin() {}
    // Shows loop `leg` at pos seconds into it (0 ... duration).
    virtual void Render(int leg, double pos, bool fire) = 0;
    // A new loop begins (after the previous one was rendered at its end).
    virtual void LegStart(int /*leg*/) {}
    // Back to the start of the run; the start value stays captured.
    virtual void Rewind();
    // The eased progress of loop `leg` at pos, yoyo legs running backwards.
    float Progress(int leg, double pos) const;
    bool Forward(int leg) const { return loopType != LoopType::Yoyo || leg % 2 == 0; }
    // Calls a callback safely; false when the tween died during it.
    bool Call(const std::function<void()>& callback);
    bool Dead() const { return Root()->killed_; }
    void RequestSweep();

    double duration_ = 0;
    double delay_ = 0;
    double delayLeft_ = 0;
    double elapsed_ = 0;  // since the start of the run, delay included
    double pos_ = 0;      // within the current loop
    int completed_ = 0;

  private:
    void Step(double dt, bool fire);

    std::weak_ptr<char> watch_;
    bool bound_ = false;
    bool started_ = false;
    bool done_ = false;
    bool killed_ = false;
    bool inAdvance_ = false;
    bool completeRequested_ = false;
};

// Runs nothing; its delay and completion make a delayed call.
class CallCore : public TweenCore {
  protected:
    void Render(int, double, bool) override {}
};

class SequenceCore : public TweenCore {
  public:
    SequenceCore() { ease = Ease::Linear; }
    // Only a sequence that has not started takes more items.
    bool Editable() const;
    bool Accepts(TweenCore& child) const;
    void Insert(double at, std::shared_ptr<TweenCore> child);
    void InsertCallback(double at, std::function<void()> callback);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    double lastStart() const { return lastStart_; }

  protected:
    void Render(int leg, double pos, bool fire) override;
    void LegStart(int leg) override;
    void Rewind() override;

  private:
    struct Item {
        double start = 0;
        double span = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        bool fired = false;
    };
    void Place(Item item);
    void MoveForward(double to, bool fire);
    void MoveBack(double to);
    void ResetFired();

    std::vector<Item> items_;  // by start time, ties in the order added
    double cursor_ = 0;        // timeline position last shown
    double lastStart_ = 0;
};

}  // namespace engine::detail
