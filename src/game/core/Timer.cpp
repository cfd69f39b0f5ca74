/*
 * Runs a countdown by moving two clock readings, the current time and the end time. Start sets
 * both from the world clock, and each Update adds the frame's delta to the current time until it
 * passes the end. A pause or a running delay pushes the end on by the same delta, so the time left
 * does not shrink. End fires its callbacks first, then either begins a new run or leaves the
 * driver.
 */
#include "game/core/Timer.h"

#include "engine/World.h"
#include "game/core/TimerUpdate.h"

namespace game {

Timer::Timer(float duration, bool isRepeat, float delaytime, Action onComplete)
    : delayTime_(delaytime),
      duration_(duration),
      isRepeat_(isRepeat),
      originalDelayTime_(delaytime),
      originalDurationTime_(duration) {
    if (onComplete) OnEnd.Add(engine::CallbackId::Token(this), std::move(onComplete));
}

double Timer::Now() {
    return engine::World::Current().time().timeAsDouble();
}

void Timer::RemoveFromDriver() {
    // A timer never added has nothing to leave; do not make a driver for it.
    if (auto* driver = TimerUpdate::InstanceOrNull()) driver->RemoveTimer(this);
}

void Timer::Start() {
    isPause_ = false;
    double now = Now();
    startTime_ = now;
    curTime_ = now;
    endTime_ = now + duration_;
    OnStart();
}

void Timer::Update(float deltaTime) {
    curTime_ += deltaTime;
    if (isPause_) endTime_ += deltaTime;
    if (delayTime_ > 0 && !isPause_) {
        // The run starts counting in the frame the delay runs out.
        delayTime_ -= deltaTime;
        endTime_ += deltaTime;
        return;
    }
    if (curTime_ > endTime_) {
        End();
        return;
    }
    if (!isPause_) OnUpdate();
}

void Timer::End() {
    auto keep = weak_from_this().lock();  // the end may drop the last other owner
    OnEnd();
    if (isRepeat_) {
        // A repeat counts from the clock as it stands, so overshoot past the old end is not
        // carried over. delayTime_ is not restored, so the initial delay is not waited for again.
        double now = Now();
        startTime_ = now;
        curTime_ = now;
        endTime_ = now + duration_;
    } else {
        RemoveFromDriver();
    }
}

void Timer::Cancel() {
    OnCancel();
    RemoveFromDriver();
    delayTime_ = originalDelayTime_;
    duration_ = originalDurationTime_;
}

void Timer::Pause() {
    isPause_ = true;
    OnPause();
}

void Timer::Continue() {
    isPause_ = false;
    OnContinue();
}

void Timer::Reset() {
    isPause_ = false;
    RemoveFromDriver();
}

void Timer::Restart() {
    delayTime_ = originalDelayTime_;
    duration_ = originalDurationTime_;
    Start();
}

}  // namespace game
