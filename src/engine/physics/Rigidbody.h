#pragma once

#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Physics;

// Flags for Rigidbody constraints. Position flags freeze world axes; rotation flags stop the
// turn about those axes.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2;
    static constexpr int FreezePositionY = 4;
    static constexpr int FreezePositionZ = 8;
    static constexpr int FreezePosition = 14;
    static constexpr int FreezeRotationX = 16;
    static constexpr int FreezeRotationY = 32;
    static constexpr int FreezeRotationZ = 64;
    static constexpr int FreezeRotation = 112;
    static constexpr int FreezeAll = 126;
    // The flags of each world axis, x, y and z.
    static constexpr int PositionAxes[3] = {FreezePositionX, FreezePositionY, FreezePositionZ};
    static constexpr int RotationAxes[3] = {FreezeRotationX, FreezeRotationY, FreezeRotationZ};
};

// A body the world moves once a frame, after the updates: its velocity moves it (unless it is
// kinematic), and bodies on the same layer whose colliders overlap are pushed apart a little,
// so that a pushed body has a velocity for as long as it is being pushed. There is no other
// contact; the damping stands in for the floor's friction so pushed bodies come to rest.
class Rigidbody : public Component {
  public:
    const Vec3& velocity() const { return velocity_; }
    void SetVelocity(const Vec3& v);
    // Radians per second about world axes.
    const Vec3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vec3& w);
    int constraints() const { return constraints_; }
    void SetConstraints(int flags);
    bool Frozen(int flag) const { return (constraints_ & flag) != 0; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on) { isKinematic_ = on; }
    // Velocity lost per second, as a fraction (v /= 1 + damping * dt each frame).
    float damping() const { return damping_; }
    void SetDamping(float perSecond);

    // Moves the body there at the next physics step; frozen position axes keep their values.
    void MovePosition(const Vec3& position);
    const std::optional<Vec3>& pendingMove() const { return pendingMove_; }

    void Load(const nlohmann::json& values) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics;

    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    int constraints_ = RigidbodyConstraints::None;
    bool useGravity_ = false;
    bool isKinematic_ = false;
    float damping_ = 5.f;
    std::optional<Vec3> pendingMove_;
    Physics* joined_ = nullptr;
    // Where Physics listed this body in its last push-apart round, and which round that was.
    int pushIndex_ = -1;
    std::uint64_t pushRound_ = 0;
};

}  // namespace engine
