#pragma once

#include <cstdint>

namespace engine {

// Frame time: the scaled game clock, the unscaled clock and the frame counter.
class Time {
  public:
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int64_t frameCount() const { return frameCount_; }

    // Starts a frame that lasted unscaledDelta seconds of real time.
    void Advance(float unscaledDelta) {
        if (!(unscaledDelta >= 0)) unscaledDelta = 0;  // negative or NaN frames count as none
        unscaledDeltaTime_ = unscaledDelta;
        deltaTime_ = unscaledDelta * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDelta;
        ++frameCount_;
    }

  private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    float timeScale_ = 1;
    int64_t frameCount_ = 0;
};

}  // namespace engine
