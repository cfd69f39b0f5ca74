/*
 * Keeps an object's position, rotation and scale relative to its parent and derives world values
 * by walking up the parents on each call, with nothing cached here. A setter that changes
 * something stores the local value, then calls Touch(), which takes a fresh stamp from the World
 * and reports a watched transform once. Caches elsewhere can compare chainStamp() to learn whether
 * they are stale. Position writes also mark the layout when layoutWatched_ is set, except through
 * PlaceLocal().
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// The world's list holds raw pointers, so a transform still in it must take itself out before it
// dies.
Transform::~Transform() {
    if (reported_) owner_->world().ForgetWatchedWrite(this);
}

void Transform::Touch() {
    World& world = owner_->world();
    stamp_ = world.NextStamp();
    // reported_ keeps the list free of duplicates; it is cleared when World::TakeWatchedWrites()
    // hands the list over.
    if (watch_ && !reported_) {
        reported_ = true;
        world.ReportWatchedWrite(this);
    }
}

// Stamps come from one growing counter, so the maximum changes on any later write in the chain:
// with 5 here and 9 on the parent it is 9, and a write here then gives 10 or more.
std::uint64_t Transform::chainStamp() const {
    std::uint64_t newest = stamp_;
    for (const GameObject* o = owner_->parent(); o; o = o->parent())
        newest = std::max(newest, o->transform().stamp_);
    return newest;
}

void Transform::SetLocalPosition(const Vec3& p) {
    // Layout writes the same place again and again; that moves nothing a cache holds.
    if (std::memcmp(&p, &localPosition_, sizeof p) == 0) return;
    localPosition_ = p;
    Touch();
    if (layoutWatched_) Moved();
}

void Transform::PlaceLocal(const Vec3& p) {
    if (std::memcmp(&p, &localPosition_, sizeof p) == 0) return;
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
    Touch();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
}

void Transform::Rotate(const Vec3& degrees) {
    localRotation_ = localRotation_ * EulerToQuat(degrees);
    Touch();
}

Mat4 Transform::LocalMatrix() const {
    // Scale acts on a point first, then rotation, then translation.
    Mat4 m = glm::translate(Mat4(1.f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::LocalToWorldMatrix() const {
    Mat4 m = LocalMatrix();
    for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

Mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vec3& world) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    Touch();
    if (layoutWatched_) Moved();
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quat& world) {
    Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    Touch();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorldMatrix() * Vec4(local, 1.f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocalMatrix() * Vec4(world, 1.f));
}

// Uses rotation alone, so scale and position have no effect and the length is kept.
Vec3 Transform::TransformDirection(const Vec3& local) const {
    return rotation() * local;
}

Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
    Vec3 dir = worldTarget - position();
    // A target at the object's own position gives no direction to face, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

void Transform::Moved() {
    owner_->MarkLayout(GameObject::kLayoutMoved);
}

void Transform::Reset() {
    localPosition_ = Vec3(0);
    localRotation_ = Quat(1, 0, 0, 0);
    localScale_ = Vec3(1);
    Touch();
    if (layoutWatched_) Moved();
}

}  // namespace engine
