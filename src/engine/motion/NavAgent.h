#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Walks its object in a straight line to a destination on the open floor: there is no mesh to
// path over, so a path is simply "from here to there" and is known at once (pathPending is always
// false). The line is three-dimensional and ends on the destination itself, y included.
//
// Every Update it steps towards the destination at speed (ramping up at acceleration when that
// is above 0) and never past the point that leaves stoppingDistance to go; arriving ends the
// path (hasPath false, velocity zero from the next update on) and keeps the destination readable.
// While moving it turns about y towards its horizontal direction of travel at angularSpeed
// degrees per second; the turn is yaw only, so the object stays upright.
//
// With updatePosition on, the agent starts each step from wherever the transform is, so moves
// made by the game or by tweens are respected. With it off the agent keeps its own position
// (nextPosition) and steps that instead; the transform is left to the game. updateRotation off
// leaves the rotation alone.
//
// Disabling the agent (or its object) stands it still and drops its path: enabling it again
// does not resume the old walk until the next SetDestination.
class NavAgent : public Component {
  public:
    // Starts a walk; false (and a log line) when the agent is not active and enabled, or the
    // point is not finite. Setting the same destination again keeps the walk going.
    bool SetDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    // Forgets the path; the agent stands where it is.
    void ResetPath();
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    // Straight distance left to the destination while there is a path, else 0.
    float remainingDistance() const;
    // Motion of the last update, in units per second.
    const Vec3& velocity() const { return velocity_; }

    // Moves the agent (and its transform) to a point at once and drops the path.
    bool Warp(const Vec3& position);
    // The agent's own position: the transform's with updatePosition on, else the simulated one.
    Vec3 nextPosition() const;
    void SetNextPosition(const Vec3& position);

    float speed() const { return speed_; }
    void SetSpeed(float unitsPerSecond);
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    // 0 means full speed at once.
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float unitsPerSecondSquared);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    // A stopped agent keeps its path and stands still until told to go on.
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);

    bool updatePosition() const { return updatePosition_; }
    // Turning it back on puts the transform where the agent has got to.
    void SetUpdatePosition(bool on);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }

    // speed, angularSpeed, acceleration, stoppingDistance, updatePosition, updateRotation.
    void Load(const nlohmann::json& values) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void TurnTowards(const Vec3& direction, float deltaTime);

    Vec3 destination_{0, 0, 0};
    Vec3 position_{0, 0, 0};  // simulated position, used while updatePosition is off
    Vec3 velocity_{0, 0, 0};
    float speed_ = 3.5f;
    float angularSpeed_ = 120.f;
    float acceleration_ = 0.f;
    float stoppingDistance_ = 0.f;
    float currentSpeed_ = 0.f;
    bool hasPath_ = false;
    bool isStopped_ = false;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
};

}  // namespace engine
