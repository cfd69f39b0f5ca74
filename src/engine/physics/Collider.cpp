/*
 * Turns collider settings and the object's transform into world-space shapes, and keeps the
 * world's Physics informed of them. Enabling a collider joins it to Physics and disabling takes it
 * out. Load and the size setters end in ShapeChanged, which drops the cached shape and, while
 * joined, has Physics refile the collider. worldShape then rebuilds through the subclass's
 * BuildWorldShape if the cache was dropped or the transform's stamp differs.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

// A mirrored object has a negative scale; without the absolute value its radii and half extents
// would turn negative.
Vec3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

Vec3 WorldCenter(const Transform& t, const Vec3& center) {
    return Vec3(t.LocalToWorldMatrix() * Vec4(center, 1.f));
}

}  // namespace

void Collider::OnEnable() {
    joined_ = &world().Service<Physics>();
    joined_->Add(this, world());
}

void Collider::OnDisable() {
    if (joined_) joined_->Remove(this);
    // The pointer doubles as the joined flag: while it is null, ShapeChanged only drops the cache.
    joined_ = nullptr;
}

float Collider::CheckedSize(float value, const char* what) {
    // Not-a-number fails the first test, infinity the second.
    if (value >= 0 && std::isfinite(value)) return value;
    Log::Warning(std::string(what) + " must be a finite number of at least 0; using 0");
    return 0;
}

void Collider::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    read.Vector3("center", center_);
    ShapeChanged();
}

void Collider::ShapeChanged() {
    cached_ = false;
    if (joined_) joined_->Refile(*this);
}

const WorldShape& Collider::worldShape() const {
    std::uint64_t stamp = transform().chainStamp();
    if (!cached_ || stamp != shapeStamp_) {
        shape_ = BuildWorldShape();
        shapeStamp_ = stamp;
        cached_ = true;
    }
    // Callers get a reference to the cache, so a later rebuild changes the shape they hold.
    return shape_;
}

WorldShape SphereCollider::BuildWorldShape() const {
    const Transform& t = transform();
    Vec3 s = AbsScale(t);
    WorldShape shape;
    shape.kind = WorldShape::Kind::Sphere;
    shape.a = shape.b = shape.center = WorldCenter(t, center());
    // The largest axis scale keeps the sphere round: radius 0.5 at scale (1, 2, 3) gives 1.5.
    shape.radius = radius_ * std::max({s.x, s.y, s.z});
    return shape;
}

void SphereCollider::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    Collider::Load(values);
    float r = radius_;
    read.Float("radius", r);
    SetRadius(r);
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = {CheckedSize(size.x, "BoxCollider size x"), CheckedSize(size.y, "BoxCollider size y"),
             CheckedSize(size.z, "BoxCollider size z")};
    ShapeChanged();
}

WorldShape BoxCollider::BuildWorldShape() const {
    const Transform& t = transform();
    WorldShape shape;
    shape.kind = WorldShape::Kind::Box;
    shape.center = shape.a = shape.b = WorldCenter(t, center());
    shape.rotation = t.rotation();
    shape.halfExtents = size_ * AbsScale(t) * 0.5f;
    return shape;
}

void BoxCollider::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    Collider::Load(values);
    Vec3 size = size_;
    read.Vector3("size", size);
    SetSize(size);
}

WorldShape CapsuleCollider::BuildWorldShape() const {
    const Transform& t = transform();
    Vec3 s = AbsScale(t);
    int k = static_cast<int>(direction_);
    Vec3 localAxis(0, 0, 0);
    localAxis[k] = 1;
    // The thickness follows the larger scale across the axis; for Y (k = 1) the candidates are z
    // and x.
    float across = std::max(s[(k + 1) % 3], s[(k + 2) % 3]);
    WorldShape shape;
    shape.kind = WorldShape::Kind::Capsule;
    shape.center = WorldCenter(t, center());
    shape.radius = radius_ * across;
    // The height includes both round ends, so the segment loses one radius on each side: height 2
    // and radius 0.5 at scale 1 give half = 0.5. The clamp keeps a short capsule from swapping its
    // ends.
    float half = std::max(0.f, height_ * s[k] * 0.5f - shape.radius);
    Vec3 axis = t.rotation() * localAxis;
    shape.a = shape.center - axis * half;
    shape.b = shape.center + axis * half;
    if (half == 0) shape.kind = WorldShape::Kind::Sphere;
    return shape;
}

void CapsuleCollider::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    Collider::Load(values);
    float r = radius_, h = height_;
    read.Float("radius", r);
    read.Float("height", h);
    SetRadius(r);
    SetHeight(h);
    int dir = static_cast<int>(direction_);
    if (auto it = values.find("direction"); it != values.end() && it->is_string()) {
        std::string name = it->get<std::string>();
        // An unknown name becomes -1, which the range check below turns into a warning and Y.
        dir = name == "X" || name == "x"   ? 0
              : name == "Z" || name == "z" ? 2
              : name == "Y" || name == "y" ? 1
                                           : -1;
    } else {
        read.Int("direction", dir);
    }
    if (dir < 0 || dir > 2) {
        Log::Warning("CapsuleCollider direction must be 0, 1 or 2 (X, Y or Z); using Y");
        dir = 1;
    }
    direction_ = static_cast<Direction>(dir);
    ShapeChanged();
}

}  // namespace engine
