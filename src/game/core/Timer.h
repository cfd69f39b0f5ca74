#pragma once

#include <functional>
#include <memory>

#include "engine/Callback.h"

namespace game {

// A countdown on the game clock, advanced by TimerUpdate once per frame while registered:
// an optional delay, then a duration, then the end callbacks, then either removal or (when
// repeating) a new run. Held by shared pointer: the driver's list and whoever may cancel it.
//
//     TimerUpdate::Instance().AddTimer(std::make_shared<Timer>(0.2f, [] { OpenWindows(); }));
class Timer : public std::enable_shared_from_this<Timer> {
  public:
    using Action = std::function<void()>;

    Timer(float duration, bool isRepeat, float delaytime, Action onComplete);
    Timer(float duration, Action onComplete) : Timer(duration, false, 0, std::move(onComplete)) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void Start();
    void Update(float deltaTime);
    void End();
    void Cancel();
    void Pause();
    void Continue();
    void Reset();
    void Restart();

    // Each list: Add(receiver, &Class::Method) or Add(CallbackId::Token(owner), lambda).
    engine::Callback<> OnStart, OnEnd, OnUpdate, OnCancel, OnPause, OnContinue;

    // Clock readings are double: in float a 1/60 s frame stops counting after about six days.
    double StartTime() const { return startTime_; }
    void SetStartTime(double t) { startTime_ = t; }
    float DelayTime() const { return delayTime_; }
    void SetDelayTime(float t) { delayTime_ = t; }
    float Duration() const { return duration_; }
    void SetDuration(float t) { duration_ = t; }
    double EndTime() const { return endTime_; }
    void SetEndTime(double t) { endTime_ = t; }
    double CurTime() const { return curTime_; }
    void SetCurTime(double t) { curTime_ = t; }
    bool IsPause() const { return isPause_; }
    void SetIsPause(bool paused) { isPause_ = paused; }
    bool IsRepeat() const { return isRepeat_; }
    // The part of the run still to go; 0 for a timer without duration.
    float Ratio() const {
        return duration_ > 0 ? static_cast<float>((endTime_ - curTime_) / duration_) : 0.0f;
    }

  private:
    static double Now();
    void RemoveFromDriver();

    double startTime_ = 0;
    float delayTime_ = 0;
    float duration_ = 0;
    double endTime_ = 0;
    double curTime_ = 0;
    bool isPause_ = false;
    bool isRepeat_ = false;
    float originalDelayTime_ = 0;
    float originalDurationTime_ = 0;
};

}  // namespace game
