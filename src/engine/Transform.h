#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace engine {

class GameObject;

// Placement of an object relative to its parent. World placement is derived on demand.
class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    Vec3 lossyScale() const;

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    void SetForward(const Vec3& dir) { SetRotation(LookRotation(dir)); }

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    // Turns about the object's own axes (degrees).
    void Rotate(const Vec3& degrees);
    void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));
    // Zero local position and rotation, unit local scale.
    void Reset();

    // The newest write stamp here and on every ancestor. It grows whenever the world placement
    // may have changed (a local write here or above, or a new parent), so a cache of anything
    // derived from the world placement stays good while this stays the same.
    std::uint64_t chainStamp() const;
    // The stamp of the newest write here alone (0 before the first).
    std::uint64_t stamp() const { return stamp_; }
    // Records a write; GameObject calls it when the parent changes.
    void Touch();

    // Watched transforms report their writes to the world (World::TakeWatchedWrites), at most
    // once until taken: physics watches the objects with colliders and their ancestors.
    enum WatchKind : std::uint8_t { kWatchSelf = 1, kWatchBelow = 2 };
    void Watch(WatchKind kind) { watch_ |= kind; }
    bool watched(WatchKind kind) const { return (watch_ & kind) != 0; }

  private:
    friend class World;
    friend class RectTransform;
    // An interface element reads its position back in the layout pass: writes from outside
    // the layout mark it. The layout's own placement goes through PlaceLocal, which does not.
    void Moved();
    void PlaceLocal(const Vec3& p);

    GameObject* owner_;
    std::uint64_t stamp_ = 0;
    std::uint8_t watch_ = 0;
    bool reported_ = false;  // in the world's list of watched writes
    bool layoutWatched_ = false;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
