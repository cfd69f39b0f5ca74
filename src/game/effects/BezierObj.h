#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

// One flying reward icon: waits for its turn, then flies from startPos to finalPos along a cubic
// Bezier curve bent sideways by its own random amount, and goes back to the pool on arrival.
// Its first child is the visible image, shown only while it flies.
class BezierObj : public engine::Component {
  public:
    static constexpr float kDefaultTime = 1.0f;
    // How far one unit of randomOffset bends the path, in reference canvas units; multiplied
    // by the canvas scale, so the bend looks the same on every screen.
    static constexpr float kBendUnits = 120.0f;

    // Starts a flight from start to final (world positions) after delayTime seconds.
    void SetTarget(const engine::Vec3& start, const engine::Vec3& final, float delayTime);
    // Back to the start of the flight: at startPos, curTime 0.
    void Reset();

    // The point of the flight at progress t (0 start, 1 arrival).
    engine::Vec3 PointAt(float t) const;

    const engine::Vec3& startPos() const { return startPos_; }
    const engine::Vec3& finalPos() const { return finalPos_; }
    float curTime() const { return curTime_; }
    float progress() const { return progress_; }
    float randomOffset() const { return randomOffset_; }
    void SetRandomOffset(float offset) { randomOffset_ = offset; }
    float maxTime = kDefaultTime;
    // Screen pixels per unit of randomOffset (set from the canvas the icon flies on).
    float bendScale = kBendUnits;

  protected:
    void Update() override;

  private:
    void ShowImage(bool show);

    engine::Vec3 startPos_{0, 0, 0};
    engine::Vec3 finalPos_{0, 0, 0};
    engine::Vec3 dir_{0, 0, 0};
    float curTime_ = 0;
    float progress_ = 0;
    float randomOffset_ = 0;
};

}  // namespace game
