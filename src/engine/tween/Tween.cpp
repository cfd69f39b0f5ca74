/*
 * Carries out the calls on a tween or sequence handle. Each call locks the weak pointer to the
 * core for as long as it needs it; if the core is gone, queries answer false or 0 and the rest do
 * nothing. Loops, delay and pausing are refused with a warning once a tween has a parent. Sequence
 * calls first cast the core to a SequenceCore, then have it check that the change is allowed, and
 * only then place a tween, gap or callback on its timeline.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {

using detail::SequenceCore;
using detail::TweenCore;

namespace {
// Timing of a tween inside a sequence is fixed once it is placed there.
bool Placed(const TweenCore& core, const char* what) {
    if (!core.parent) return false;
    Log::Warning(std::string("tween: ") + what + " of a tween inside a sequence cannot change");
    return true;
}
}  // namespace

bool Tween::IsActive() const {
    auto c = Core();
    return c && c->Active();
}

bool Tween::IsPlaying() const {
    auto c = Core();
    // The pause flag is read from the root, because a tween inside a sequence cannot be paused by
    // itself.
    return c && c->Active() && !c->Root()->paused;
}

float Tween::Duration() const {
    auto c = Core();
    return c ? static_cast<float>(c->duration()) : 0.f;
}

int Tween::CompletedLoops() const {
    auto c = Core();
    return c ? c->completedLoops() : 0;
}

Tween Tween::SetEase(Ease ease) const {
    // No check for a parent here: easing does not alter timing, so it may change inside a sequence
    // too.
    if (auto c = Core()) c->ease = ease;
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (auto c = Core(); c && !Placed(*c, "loops")) {
        // Stored loops are either -1 for endless or at least 1: -5 becomes -1 and 0 becomes 1.
        c->loops = count == 0 ? 1 : (count < 0 ? -1 : count);
        c->loopType = type;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (auto c = Core(); c && !Placed(*c, "delay")) c->SetDelay(seconds);
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (auto c = Core()) c->relative = relative;
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (auto c = Core()) c->unscaled = unscaled;
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    // There is one slot for each kind of callback, so a second call replaces the first.
    if (auto c = Core()) c->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) const {
    if (auto c = Core()) c->onStep = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (auto c = Core()) c->onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) const {
    if (auto c = Core()) complete ? c->Complete() : c->Kill();
}

void Tween::Complete() const {
    if (auto c = Core()) c->Complete();
}

void Tween::Pause() const {
    if (auto c = Core(); c && !Placed(*c, "pause")) c->paused = true;
}

void Tween::Play() const {
    if (auto c = Core(); c && !Placed(*c, "pause")) c->paused = false;
}

// --- sequences -------------------------------------------------------------------------------

namespace {
std::shared_ptr<SequenceCore> AsSequence(const Tween& handle) {
    // The cast can fail on a live core, because a Sequence can be built around any core. A handle
    // whose core is gone gives null without a warning.
    auto seq = std::dynamic_pointer_cast<SequenceCore>(handle.Core());
    if (!seq && handle.Core()) Log::Warning("tween: not a sequence");
    return seq;
}

double ValidTime(float seconds, const char* what) {
    // NaN fails the comparison and infinity fails isfinite. The caller still goes ahead, with a
    // time of 0.
    if (seconds >= 0 && std::isfinite(seconds)) return seconds;
    Log::Warning(std::string("tween: sequence ") + what + " must be a finite time of 0 or more");
    return 0;
}

void Place(SequenceCore& seq, double at, const Tween& tween) {
    auto child = tween.Core();
    if (!child) {
        Log::Warning("tween: a tween that has ended cannot join a sequence");
        return;
    }
    // Accepts must be asked first, since the child pointer is moved away by Insert.
    if (seq.Accepts(*child)) seq.Insert(at, std::move(child));
}
}  // namespace

Sequence Sequence::Append(const Tween& tween) const {
    // The duration is read before the tween goes in, so on a timeline of 3 seconds it starts at 3.
    if (auto seq = AsSequence(*this)) Place(*seq, seq->duration(), tween);
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    // Uses the start of the last item, not its end, so the two run side by side.
    if (auto seq = AsSequence(*this)) Place(*seq, seq->lastStart(), tween);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) const {
    if (auto seq = AsSequence(*this)) Place(*seq, ValidTime(atSeconds, "time"), tween);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    auto seq = AsSequence(*this);
    // A bad length turns into an interval of 0 seconds.
    if (seq && seq->Editable()) seq->AppendInterval(ValidTime(seconds, "interval"));
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    auto seq = AsSequence(*this);
    if (seq && seq->Editable()) seq->PrependInterval(ValidTime(seconds, "interval"));
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    auto seq = AsSequence(*this);
    // The callback sits at the current end of the timeline; a tween appended next starts at that
    // same time.
    if (seq && seq->Editable()) seq->InsertCallback(seq->duration(), std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    auto seq = AsSequence(*this);
    if (seq && seq->Editable())
        seq->InsertCallback(ValidTime(atSeconds, "time"), std::move(callback));
    return *this;
}

}  // namespace engine
