/*
 * Runs coroutines step by step from a component's Update. A Routine shares its RoutineState with
 * the CoDelegator that starts it: Begin registers the state and runs the first step at once, and
 * each wait is recorded in the state by the awaiter. Update resumes the routines whose wait Ready
 * finds over, then removes those that are done. Stop only marks a routine whose step is running;
 * Resume destroys its frame after the step returns.
 */
#include "game/core/CoDelegator.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"

namespace game {

using detail::RoutineState;
using detail::RoutineWait;

Routine Routine::promise_type::get_return_object() {
    auto shared = std::make_shared<RoutineState>();
    shared->frame = std::coroutine_handle<promise_type>::from_promise(*this);
    // The promise gets a raw pointer, because a shared one would let the frame keep alive the very
    // state that has to destroy it.
    state = shared.get();
    return Routine(std::move(shared));
}

void Routine::promise_type::unhandled_exception() {
    // Like any frame callback: the failure is logged and only this routine ends.
    std::string what = "unknown exception";
    try {
        // Rethrowing is how the exception in flight gets a type to catch; one not derived from
        // std::exception keeps the text "unknown exception".
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string name = state && !state->name.empty() ? state->name : "routine";
    engine::Log::Error(name + " ended by an exception: " + what);
}

bool Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> waiting) {
    RoutineState& me = *waiting.promise().state;
    // A routine awaited before it was started is started here, without a name, on the same
    // delegator. Its first step runs inside Begin, so it may already be done on return.
    if (!other->started && me.owner) me.owner->Begin(other, {});
    if (me.stopped) return true;  // stopped by the routine it started: end here
    // Returning false continues the waiting coroutine without suspending it, so awaiting a
    // finished routine costs no frame.
    if (other->Done()) return false;
    me.wait = RoutineWait::Other;
    me.waitOn = other;
    return true;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> waiting) const {
    RoutineState& me = *waiting.promise().state;
    me.wait = RoutineWait::Seconds;
    if (me.owner) {
        const engine::Time& time = me.owner->world().time();
        // The frame number makes even a zero wait last until a later frame. With the time at 10.0,
        // a wait of 0.5 ends in the first later Update that finds the time at 10.5 or more.
        me.waitFrame = time.frameCount();
        // A negative or NaN wait would never end; it waits one frame like a zero one.
        double wait = seconds > 0 ? static_cast<double>(seconds) : 0.0;
        me.waitUntil = time.timeAsDouble() + wait;
    }
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> waiting) const {
    RoutineState& me = *waiting.promise().state;
    me.wait = RoutineWait::Frame;
    if (me.owner) me.waitFrame = me.owner->world().time().frameCount();
}

CoDelegator::~CoDelegator() {
    DropAll();
}

void CoDelegator::OnDestroy() {
    DropAll();
}

void CoDelegator::DropAll() {
    // Moved into a local because destroying a frame runs the destructors of its locals; if one of
    // them calls back into this object, the loop is not disturbed.
    auto all = std::move(routines_);
    routines_.clear();
    for (auto& state : all) {
        state->stopped = true;
        state->DestroyFrame();
    }
}

RoutineHandle CoDelegator::StartRoutine(Routine routine, std::string name) {
    if (!routine.valid()) {
        engine::Log::Warning("CoDelegator: cannot start an empty routine " + name);
        return {};
    }
    return Begin(routine.state_, std::move(name));
}

RoutineHandle CoDelegator::Begin(const std::shared_ptr<RoutineState>& state, std::string name) {
    // A routine can be started once; a second start changes nothing, ignores the new name and
    // returns the first id.
    if (state->started) {
        engine::Log::Warning("CoDelegator: routine " + state->name + " is already started");
        return {state->id};
    }
    state->started = true;
    state->owner = this;
    state->id = nextId_++;
    state->name = std::move(name);
    // Registered before the first step, so that the routine can already be found by name or handle
    // while that step runs.
    routines_.push_back(state);
    Resume(*state);
    if (state->Done()) std::erase(routines_, state);
    return {state->id};
}

void CoDelegator::Resume(RoutineState& state) {
    if (!state.frame || state.Done()) return;
    // The old wait is cleared before the step, since the step's next co_await writes a new one
    // that clearing afterwards would lose.
    state.wait = RoutineWait::None;
    state.waitOn.reset();
    // While running is set, Stop leaves the frame alone: destroying a coroutine that is not
    // suspended is undefined behaviour.
    state.running = true;
    state.frame.resume();
    state.running = false;
    if (state.frame && state.frame.done()) state.finished = true;
    if (state.Done()) state.DestroyFrame();
}

bool CoDelegator::Ready(const RoutineState& state) const {
    const engine::Time& time = world().time();
    switch (state.wait) {
        case RoutineWait::None:
            return true;
        case RoutineWait::Frame:
            // Strictly greater, so a wait recorded in frame 120 is over from frame 121 on.
            return time.frameCount() > state.waitFrame;
        case RoutineWait::Seconds:
            return time.frameCount() > state.waitFrame && time.timeAsDouble() >= state.waitUntil;
        case RoutineWait::Other:
            return !state.waitOn || state.waitOn->Done();
    }
    return true;
}

void CoDelegator::Update() {
    // Routines started during this pass have run their first step already.
    auto snapshot = routines_;
    // Steps may start or stop routines, hence the copy, and Done is tested per entry because an
    // earlier step may have stopped a later one. The order is that of starting: a routine awaiting
    // one started before it can go on in the same pass, one awaiting a later one goes on in the
    // next Update.
    for (auto& state : snapshot)
        if (!state->Done() && Ready(*state)) Resume(*state);
    std::erase_if(routines_, [](const auto& state) { return state->Done(); });
}

void CoDelegator::Stop(RoutineState& state) {
    if (state.Done()) return;
    state.stopped = true;
    // A routine stopping itself (or the routine that started it) is still inside its step; its
    // frame goes when the step returns.
    if (!state.running) state.DestroyFrame();
}

void CoDelegator::StopRoutine(RoutineHandle handle) {
    if (!handle.valid()) return;
    auto snapshot = routines_;
    for (auto& state : snapshot)
        if (state->id == handle.id) Stop(*state);
    std::erase_if(routines_, [](const auto& state) { return state->Done(); });
}

void CoDelegator::StopRoutine(const Routine& routine) {
    if (!routine.state_ || routine.state_->owner != this) return;
    // Holds the state through the call, as routine itself may be a local of the frame that Stop
    // destroys.
    auto keep = routine.state_;
    Stop(*keep);
    std::erase_if(routines_, [](const auto& state) { return state->Done(); });
}

// Names need not be unique; each routine with this name is stopped.
void CoDelegator::StopRoutine(std::string_view name) {
    if (name.empty()) return;  // unnamed routines are stopped by handle or routine only
    auto snapshot = routines_;
    for (auto& state : snapshot)
        if (state->name == name) Stop(*state);
    std::erase_if(routines_, [](const auto& state) { return state->Done(); });
}

void CoDelegator::StopAllRoutines() {
    auto snapshot = routines_;
    for (auto& state : snapshot) Stop(*state);
    // A routine calling this from its own step leaves the list here, and the Resume still on the
    // stack destroys its frame.
    routines_.clear();
}

bool CoDelegator::IsRunning(RoutineHandle handle) const {
    // A routine stopped during its own step can still be in the list, so being listed is not
    // enough.
    for (const auto& state : routines_)
        if (state->id == handle.id && !state->Done()) return true;
    return false;
}

size_t CoDelegator::RunningCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const auto& state) { return !state->Done(); }));
}

}  // namespace game
