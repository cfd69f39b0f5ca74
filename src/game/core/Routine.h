#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>

namespace game {

class CoDelegator;
class Routine;

namespace detail {

// What a routine is waiting for before its next step.
enum class RoutineWait { None, Frame, Seconds, Other };

// The shared record of one routine. It owns the coroutine frame: the frame is destroyed when
// the routine ends, is stopped, its runner goes away, or (never started) the last Routine
// referring to it is dropped.
struct RoutineState {
    std::coroutine_handle<> frame;
    CoDelegator* owner = nullptr;
    uint64_t id = 0;
    std::string name;
    bool started = false;
    bool running = false;  // inside a step: the frame must not be destroyed now
    bool finished = false;
    bool stopped = false;

    RoutineWait wait = RoutineWait::None;
    int64_t waitFrame = 0;  // the frame count when the wait began
    double waitUntil = 0;   // game time for a seconds wait
    std::shared_ptr<RoutineState> waitOn;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState() { DestroyFrame(); }

    bool Done() const { return finished || stopped; }
    void DestroyFrame() {
        waitOn.reset();
        if (frame) {
            auto f = frame;
            frame = nullptr;
            f.destroy();
        }
    }
};

}  // namespace detail

// A step function run by CoDelegator. Write it as a coroutine returning Routine:
//
//     Routine Blink() {
//         co_await WaitSeconds(0.5f);
//         co_await NextFrame();
//         co_await OtherRoutine();   // runs it and waits until it has ended
//     }
//
// Calling the function makes the routine without running it; CoDelegator::StartRoutine runs
// its first step at once and the later ones from its Update. Copies refer to the same routine.
class Routine {
  public:
    struct promise_type {
        detail::RoutineState* state = nullptr;

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;

    bool valid() const { return state_ != nullptr; }
    bool started() const { return state_ && state_->started; }
    // Ended by itself or stopped; a routine that was never started is not done.
    bool done() const { return state_ && state_->Done(); }
    bool operator==(const Routine& other) const { return state_ == other.state_; }

    // Awaiting a routine starts it if needed and resumes when it has ended.
    struct Awaiter {
        std::shared_ptr<detail::RoutineState> other;
        bool await_ready() const noexcept { return !other || other->Done(); }
        bool await_suspend(std::coroutine_handle<promise_type> waiting);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

  private:
    friend class CoDelegator;
    explicit Routine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

// Resumes after this many seconds of game time have passed, at the earliest on the next frame.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> waiting) const;
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> waiting) const;
    void await_resume() const noexcept {}
};

// Names one started routine; stopping by handle works after the Routine itself is gone.
struct RoutineHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace game
