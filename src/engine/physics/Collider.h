#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Geometry.h"

namespace engine {

class Physics;

// A solid shape that physics queries can hit. It takes the layer of its object and joins the
// world's Physics while active and enabled; disabled, or on an inactive object, it is never hit.
// Sizes are in the object's local space: its world scale applies.
class Collider : public Component {
  public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center) {
        center_ = center;
        ShapeChanged();
    }

    // The shape in world space, from the transform as it is now. It is rebuilt only after the
    // transform, an ancestor's or the collider's own sizes changed.
    const WorldShape& worldShape() const;
    // The shape built afresh, bypassing the cache.
    virtual WorldShape BuildWorldShape() const = 0;

    void Load(const nlohmann::json& values) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Negative or non-finite sizes are logged and replaced by zero.
    static float CheckedSize(float value, const char* what);
    // Every size setter calls it: the cached shape is stale.
    void ShapeChanged();

  private:
    friend class ColliderGrid;

    Vec3 center_{0, 0, 0};
    Physics* joined_ = nullptr;
    // Where the physics grid filed this collider.
    struct GridPlace {
        std::uint64_t order = 0;  // when it was filed: scans see colliders in this order
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool filed = false;
        bool everywhere = false;  // not filed by squares
        std::uint64_t mark = 0;   // the last gathering that found it
    };
    GridPlace grid_;
    mutable WorldShape shape_;
    mutable std::uint64_t shapeStamp_ = 0;  // the transform chain's stamp shape_ was built at
    mutable bool cached_ = false;
};

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = CheckedSize(radius, "SphereCollider radius");
        ShapeChanged();
    }
    WorldShape BuildWorldShape() const override;
    void Load(const nlohmann::json& values) override;

  private:
    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
  public:
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);
    WorldShape BuildWorldShape() const override;
    void Load(const nlohmann::json& values) override;

  private:
    Vec3 size_{1, 1, 1};
};

// A cylinder with round ends along one local axis. The height includes both ends; a height
// below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
  public:
    enum class Direction { X = 0, Y = 1, Z = 2 };
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = CheckedSize(radius, "CapsuleCollider radius");
        ShapeChanged();
    }
    float height() const { return height_; }
    void SetHeight(float height) {
        height_ = CheckedSize(height, "CapsuleCollider height");
        ShapeChanged();
    }
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction) {
        direction_ = direction;
        ShapeChanged();
    }
    WorldShape BuildWorldShape() const override;
    void Load(const nlohmann::json& values) override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    Direction direction_ = Direction::Y;
};

}  // namespace engine
