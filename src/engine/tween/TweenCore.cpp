/*
 * Keeps the clock of a single tween and of sequences that play other tweens along a timeline. Time
 * enters through Advance, which refuses re-entry and hands over to Step; Step uses up the delay,
 * captures the start value through Begin, then renders loop by loop and fires callbacks. A
 * sequence turns its own Render into Seek calls on its children, so a child is driven by its
 * parent and not by the service. Death is read from the outermost tween, and a callback can cause
 * it, so the driving code keeps checking for it.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/tween/Tweens.h"

namespace engine::detail {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();

// NaN fails the first comparison and infinity the second test, so both become 0, as negative times
// do.
double ValidSeconds(double seconds, const char* what) {
    if (seconds >= 0 && std::isfinite(seconds)) return seconds;
    Log::Warning(std::string("tween: ") + what + " must be a finite time of 0 or more; using 0");
    return 0;
}
}  // namespace

void TweenCore::SetDuration(double seconds) {
    duration_ = ValidSeconds(seconds, "duration");
}

void TweenCore::SetDelay(double seconds) {
    delay_ = ValidSeconds(seconds, "delay");
    // Before the run has moved, a new delay replaces the countdown; later it changes only Span and
    // the countdown that the next Rewind sets up.
    if (!started_ && elapsed_ == 0) delayLeft_ = delay_;
}

void TweenCore::BindTarget(Lifetime* target) {
    // An empty weak_ptr reports itself expired, so this flag is what tells an unbound tween from
    // one whose target is gone.
    bound_ = target != nullptr;
    watch_ = target ? target->Watch() : std::weak_ptr<char>();
}

bool TweenCore::BoundTo(const Lifetime& target) const {
    if (!bound_) return false;
    std::weak_ptr<char> other = target.Watch();
    // Two weak pointers share an owner when neither orders before the other.
    return !watch_.owner_before(other) && !other.owner_before(watch_) && !other.expired();
}

TweenCore* TweenCore::Root() {
    TweenCore* t = this;
    while (t->parent) t = t->parent;
    return t;
}

const TweenCore* TweenCore::Root() const {
    const TweenCore* t = this;
    while (t->parent) t = t->parent;
    return t;
}

bool TweenCore::Active() const {
    const TweenCore* root = Root();
    return !root->killed_ && !root->done_ && root->TargetAlive() && TargetAlive();
}

double TweenCore::Span() const {
    if (loops < 0) return kForever;
    return delay_ + duration_ * loops;
}

float TweenCore::Progress(int leg, double pos) const {
    double x = duration_ > 0 ? std::clamp(pos / duration_, 0.0, 1.0) : 1.0;
    // With a duration of 2, pos 0.5 gives 0.25 on leg 0 and 0.75 on a backward yoyo leg, both
    // before easing.
    if (!Forward(leg)) x = 1 - x;
    return EaseValue(ease, static_cast<float>(x));
}

bool TweenCore::Call(const std::function<void()>& callback) {
    if (callback) {
        // A copy: the callback may replace itself through its handle.
        std::function<void()> copy = callback;
        copy();
    }
    return !Dead();
}

// During an update the service sweeps by itself at the end of the pass. Otherwise the sweep may
// drop the last reference to this tween, so callers make this their final step.
void TweenCore::RequestSweep() {
    TweenCore* root = Root();
    if (root->owner && !root->owner->inUpdate_) root->owner->Sweep();
}

void TweenCore::Advance(double dt, bool fire) {
    if (done_ || Dead() || inAdvance_) return;
    // Written as a negation so that NaN also becomes a step of 0.
    if (!(dt >= 0)) dt = 0;
    inAdvance_ = true;
    Step(dt, fire);
    inAdvance_ = false;
    if (completeRequested_) {
        completeRequested_ = false;
        if (!done_ && !Dead()) Complete();
    }
}

void TweenCore::Step(double dt, bool fire) {
    elapsed_ += dt;
    if (delayLeft_ > 0) {
        if (dt < delayLeft_) {
            delayLeft_ -= dt;
            return;
        }
        dt -= delayLeft_;
        delayLeft_ = 0;
    }
    if (!started_) {
        started_ = true;
        if (!TargetAlive()) return KillQuietly();
        Begin();
        if (Dead()) return;
    }
    // Each turn of the loop below would use up no time, so an endless run of such loops would
    // never return.
    if (loops < 0 && duration_ <= 0) {
        Log::Warning("tween: an endless loop of no duration runs once");
        loops = completed_ + 1;
    }
    // One step may cross several loops. With a duration of 2, pos_ at 1.5 and dt of 1, the first
    // turn renders loop 0 at 2 and leaves 0.5, and the second renders loop 1 at 0.5.
    for (;;) {
        double room = duration_ - pos_;
        if (dt < room) {
            pos_ += dt;
            Render(completed_, pos_, fire);
            break;
        }
        dt -= room;
        pos_ = duration_;
        Render(completed_, pos_, fire);
        if (Dead()) return;
        ++completed_;
        if (loops >= 0 && completed_ >= loops) {
            // Set before the callbacks, so a Kill or Complete made from them changes nothing.
            done_ = true;
            if (fire && Call(onUpdate) && Call(onStep)) Call(onComplete);
            return;
        }
        if (fire && !Call(onStep)) return;
        pos_ = 0;
        LegStart(completed_);
        if (Dead()) return;
    }
    if (Dead()) return;
    if (fire) Call(onUpdate);
}

void TweenCore::Seek(double time, bool fire) {
    if (time < elapsed_) Rewind();
    // Reaching the end of the run must finish it, whatever the rounding of the steps.
    Advance(time >= Span() ? kForever : time - elapsed_, fire);
    // An infinite step leaves elapsed_ infinite; the cap makes it a usable position again for the
    // next comparison.
    elapsed_ = std::min(elapsed_, Span());
}

// started_ stays set, so Begin does not run again and the replay uses the start value captured the
// first time.
void TweenCore::Rewind() {
    if (started_) Render(0, 0, false);
    elapsed_ = 0;
    delayLeft_ = delay_;
    pos_ = 0;
    completed_ = 0;
    done_ = false;
}

void TweenCore::Complete() {
    if (parent) {
        Log::Warning("tween: a tween inside a sequence completes with its sequence");
        return;
    }
    if (done_ || killed_) return;
    if (inAdvance_) {
        // Asked from one of its own callbacks: finish once the current step is over.
        completeRequested_ = true;
        return;
    }
    if (!TargetAlive()) {
        KillQuietly();
    } else {
        // An endless tween ends with the loop it is in: after 4 completed loops, loops becomes 5.
        if (loops < 0) loops = completed_ + 1;
        Advance(kForever, true);
    }
    RequestSweep();
}

void TweenCore::Kill() {
    if (parent) {
        Log::Warning("tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    if (done_ || killed_) return;
    killed_ = true;
    RequestSweep();
}

void TweenCore::KillQuietly() {
    Root()->killed_ = true;
}

// --- sequences -------------------------------------------------------------------------------

bool SequenceCore::Editable() const {
    if (!started() && !done() && !killed()) return true;
    Log::Warning("tween: a sequence that has started takes nothing more");
    return false;
}

bool SequenceCore::Accepts(TweenCore& child) const {
    if (!Editable()) return false;
    // A cycle of parents would keep Root from ever returning, so every enclosing sequence is
    // checked as well.
    for (const TweenCore* p = this; p; p = p->parent)
        if (p == &child) {
            Log::Warning("tween: a sequence cannot hold itself");
            return false;
        }
    if (child.parent || child.started() || child.done() || child.killed() || child.owner != owner) {
        Log::Warning("tween: only a new tween of the same world, in no other sequence, joins one");
        return false;
    }
    return true;
}

void SequenceCore::Place(Item item) {
    // The first item that starts later marks the spot, so an item added at 1 to starts 0, 1, 1, 2
    // goes just before the 2.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double start, const Item& i) { return start < i.start; });
    items_.insert(at, std::move(item));
}

void SequenceCore::Insert(double at, std::shared_ptr<TweenCore> child) {
    if (child->loops < 0) {
        Log::Warning("tween: an endless loop inside a sequence runs once");
        child->loops = 1;
    }
    child->parent = this;
    Item item;
    item.start = at;
    // The span is captured here and limits every later Seek, so the child's delay, duration and
    // loops must be set before it is inserted.
    item.span = child->Span();
    item.tween = std::move(child);
    duration_ = std::max(duration_, at + item.span);
    lastStart_ = at;
    Place(std::move(item));
    RequestSweep();  // the service no longer runs it on its own
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    Item item;
    item.start = at;
    item.callback = std::move(callback);
    duration_ = std::max(duration_, at);
    lastStart_ = at;
    Place(std::move(item));
}

void SequenceCore::AppendInterval(double seconds) {
    lastStart_ = duration_;
    duration_ += seconds;
}

void SequenceCore::PrependInterval(double seconds) {
    // Every start moves by the same amount, so the list stays sorted.
    for (Item& item : items_) item.start += seconds;
    lastStart_ += seconds;
    duration_ += seconds;
}

void SequenceCore::ResetFired() {
    for (Item& item : items_) item.fired = false;
}

void SequenceCore::Render(int leg, double pos, bool fire) {
    // Backward legs mirror the timeline: with a duration of 4, pos 1 shows position 3.
    double to = Forward(leg) ? pos : duration_ - pos;
    if (to >= cursor_)
        MoveForward(to, fire);
    else
        MoveBack(to);
    cursor_ = to;
}

void SequenceCore::MoveForward(double to, bool fire) {
    // Items cannot be added once the sequence runs, so indices stay valid through callbacks.
    for (size_t i = 0; i < items_.size() && !Dead(); ++i) {
        Item& item = items_[i];
        if (item.start > to) break;
        if (!item.tween) {
            if (fire && !item.fired) {
                // Marked before the call, so the callback cannot be fired again from within
                // itself.
                item.fired = true;
                Call(item.callback);
            }
            continue;
        }
        if (item.tween->done()) continue;
        // Items run in start order, so when one large step covers two tweens of the same value,
        // the first reaches its end before the second reads its start.
        item.tween->Seek(std::min(to - item.start, item.span), fire);
    }
}

void SequenceCore::MoveBack(double to) {
    // Latest items go back first, so where several drive the same value, the earliest one writes
    // last. Children that have not started hold no captured start value and are left alone.
    for (size_t i = items_.size(); i-- > 0 && !Dead();) {
        Item& item = items_[i];
        if (!item.tween || !item.tween->started()) continue;
        item.tween->Seek(std::clamp(to - item.start, 0.0, item.span), false);
    }
}

void SequenceCore::LegStart(int leg) {
    // The children are put back silently here, so the next Render sees a cursor at 0 and moves
    // forward.
    if (loopType == LoopType::Restart) {
        MoveBack(0);
        cursor_ = 0;
    }
    if (Forward(leg)) ResetFired();
}

void SequenceCore::Rewind() {
    // The base class renders position 0 while cursor_ still holds the old position, so this must
    // come before the cursor is reset.
    TweenCore::Rewind();
    cursor_ = 0;
    ResetFired();
}

}  // namespace engine::detail
