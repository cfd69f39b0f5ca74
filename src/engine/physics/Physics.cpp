#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool OnMask(int layer, int layerMask) {
    if (layer < 0 || layer > 31) return false;
    return ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void Refuse(const char* query, const char* why) {
    Log::Warning(std::string("Physics.") + query + ": " + why + "; nothing found");
}

// The unit direction of a query, or false (and a log line) when the query cannot be answered.
bool CheckCast(const char* query, const Ray& ray, float radius, float maxDistance, Vec3& dir) {
    float len2 = glm::dot(ray.direction, ray.direction);
    if (!Finite(ray.origin) || !(len2 > 1e-12f) || !std::isfinite(len2)) {
        Refuse(query, "the ray needs a finite origin and a direction");
        return false;
    }
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Refuse(query, "the radius must be a finite number of at least 0");
        return false;
    }
    if (!(maxDistance >= 0)) {
        Refuse(query, "the distance must be at least 0");
        return false;
    }
    dir = std::abs(len2 - 1.f) < 1e-6f ? ray.direction : ray.direction / std::sqrt(len2);
    return true;
}

bool CheckSphereQuery(const char* query, const Vec3& position, float radius) {
    if (!Finite(position) || !(radius >= 0) || !std::isfinite(radius)) {
        Refuse(query, "the sphere needs a finite centre and a radius of at least 0");
        return false;
    }
    return true;
}

RaycastHit ToHit(const geometry::SweepHit& s, Collider* c) {
    return {s.point, s.normal, s.distance, c};
}

void SortByDistance(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
}

}  // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Physics::~Physics() {
    if (world_ && hook_) world_->RemoveFrameHook(hook_);
}

void Physics::Bind(World& world) {
    if (world_) return;
    world_ = &world;
    hook_ = world.AddFrameHook(World::Phase::AfterUpdate, [this](float dt) { Step(dt); });
}

void Physics::Add(Collider* collider, World& world) {
    Bind(world);
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
        colliders_.push_back(collider);
}

void Physics::Remove(Collider* collider) {
    std::erase(colliders_, collider);
}

void Physics::Add(Rigidbody* body, World& world) {
    Bind(world);
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void Physics::Remove(Rigidbody* body) {
    std::erase(bodies_, body);
}

template <class F>
void Physics::ForEachCandidate(int layerMask, F&& fn) const {
    for (Collider* c : colliders_) {
        GameObject* o = c->gameObject();
        // Objects waiting for the end of the frame to be destroyed are gone already.
        if (o->destroyed() || !OnMask(o->layer(), layerMask)) continue;
        fn(c, c->worldShape());
    }
}

int Physics::Cast(const char* query, const Ray& ray, float radius, std::span<RaycastHit> results,
                  float maxDistance, int layerMask) const {
    Vec3 dir;
    if (!CheckCast(query, ray, radius, maxDistance, dir)) return 0;
    const size_t capacity = results.size();
    if (capacity == 0) return 0;
    size_t count = 0;
    ForEachCandidate(layerMask, [&](Collider* c, const WorldShape& shape) {
        geometry::SweepHit s;
        if (!geometry::Sweep(shape, ray.origin, dir, radius, maxDistance, s)) return;
        // Keep the nearest `capacity` hits in order; equal distances keep the scan order.
        if (count == capacity && !(s.distance < results[count - 1].distance)) return;
        size_t i = count < capacity ? count++ : capacity - 1;
        while (i > 0 && results[i - 1].distance > s.distance) {
            results[i] = results[i - 1];
            --i;
        }
        results[i] = ToHit(s, c);
    });
    return static_cast<int>(count);
}

std::vector<RaycastHit> Physics::CastAll(const char* query, const Ray& ray, float radius,
                                         float maxDistance, int layerMask) const {
    std::vector<RaycastHit> hits;
    Vec3 dir;
    if (!CheckCast(query, ray, radius, maxDistance, dir)) return hits;
    ForEachCandidate(layerMask, [&](Collider* c, const WorldShape& shape) {
        geometry::SweepHit s;
        if (geometry::Sweep(shape, ray.origin, dir, radius, maxDistance, s))
            hits.push_back(ToHit(s, c));
    });
    SortByDistance(hits);
    return hits;
}

bool Physics::CastNearest(const char* query, const Ray& ray, float radius, RaycastHit& hit,
                          float maxDistance, int layerMask) const {
    return Cast(query, ray, radius, std::span<RaycastHit>(&hit, 1), maxDistance, layerMask) > 0;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) const {
    RaycastHit hit;
    return CastNearest("Raycast", ray, 0, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) const {
    return CastNearest("Raycast", ray, 0, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance,
                                            int layerMask) const {
    return CastAll("RaycastAll", ray, 0, maxDistance, layerMask);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             int layerMask) const {
    return Cast("RaycastNonAlloc", ray, 0, results, maxDistance, layerMask);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         int layerMask) const {
    return CastNearest("SphereCast", ray, radius, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               int layerMask) const {
    return CastAll("SphereCastAll", ray, radius, maxDistance, layerMask);
}

int Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                float maxDistance, int layerMask) const {
    return Cast("SphereCastNonAlloc", ray, radius, results, maxDistance, layerMask);
}

int Physics::OverlapSphereNonAlloc(const Vec3& position, float radius, std::span<Collider*> results,
                                   int layerMask) const {
    if (!CheckSphereQuery("OverlapSphereNonAlloc", position, radius)) return 0;
    size_t count = 0;
    ForEachCandidate(layerMask, [&](Collider* c, const WorldShape& shape) {
        if (count < results.size() && geometry::Distance(shape, position) <= radius)
            results[count++] = c;
    });
    return static_cast<int>(count);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& position, float radius,
                                              int layerMask) const {
    std::vector<Collider*> found;
    if (!CheckSphereQuery("OverlapSphere", position, radius)) return found;
    ForEachCandidate(layerMask, [&](Collider* c, const WorldShape& shape) {
        if (geometry::Distance(shape, position) <= radius) found.push_back(c);
    });
    return found;
}

bool Physics::CheckSphere(const Vec3& position, float radius, int layerMask) const {
    if (!CheckSphereQuery("CheckSphere", position, radius)) return false;
    for (Collider* c : colliders_) {
        GameObject* o = c->gameObject();
        if (o->destroyed() || !OnMask(o->layer(), layerMask)) continue;
        if (geometry::Distance(c->worldShape(), position) <= radius) return true;
    }
    return false;
}

// --- bodies --------------------------------------------------------------------------------

namespace {

constexpr int kPositionFlags[3] = {RigidbodyConstraints::FreezePositionX,
                                   RigidbodyConstraints::FreezePositionY,
                                   RigidbodyConstraints::FreezePositionZ};
constexpr int kRotationFlags[3] = {RigidbodyConstraints::FreezeRotationX,
                                   RigidbodyConstraints::FreezeRotationY,
                                   RigidbodyConstraints::FreezeRotationZ};

Vec3 WithoutFrozen(Vec3 v, const Rigidbody& body, const int (&flags)[3]) {
    for (int i = 0; i < 3; ++i)
        if (body.Frozen(flags[i])) v[i] = 0;
    return v;
}

Collider* BodyCollider(const Rigidbody& body) {
    for (const auto& c : body.gameObject()->components())
        if (auto* collider = dynamic_cast<Collider*>(c.get());
            collider && collider->isActiveAndEnabled())
            return collider;
    return nullptr;
}

// Every collider seen as a capsule for pushing; a box as one along its longest side.
void AsCapsule(const WorldShape& s, Vec3& a, Vec3& b, float& radius) {
    if (s.kind != WorldShape::Kind::Box) {
        a = s.a;
        b = s.b;
        radius = s.radius;
        return;
    }
    const Vec3& e = s.halfExtents;
    int k = e.x >= e.y && e.x >= e.z ? 0 : (e.y >= e.z ? 1 : 2);
    radius = std::max(e[(k + 1) % 3], e[(k + 2) % 3]);
    Vec3 axis(0, 0, 0);
    axis[k] = std::max(0.f, e[k] - radius);
    axis = s.rotation * axis;
    a = s.center - axis;
    b = s.center + axis;
}

}  // namespace

void Physics::PushApart() {
    scratch_.clear();
    for (Rigidbody* body : bodies_) {
        if (body->gameObject()->destroyed()) continue;
        Collider* c = BodyCollider(*body);
        if (!c) continue;
        BodyShape s{body, {}, {}, 0, body->gameObject()->layer(), {}, 0};
        AsCapsule(c->worldShape(), s.a, s.b, s.radius);
        s.centre = (s.a + s.b) * 0.5f;
        s.reach = glm::length(s.b - s.a) * 0.5f + s.radius;
        scratch_.push_back(s);
    }
    for (size_t i = 0; i < scratch_.size(); ++i) {
        for (size_t j = i + 1; j < scratch_.size(); ++j) {
            BodyShape& p = scratch_[i];
            BodyShape& q = scratch_[j];
            if (p.layer != q.layer) continue;
            bool pMoves = !p.body->isKinematic(), qMoves = !q.body->isKinematic();
            if (!pMoves && !qMoves) continue;
            // Far apart by more than rounding could bridge: the exact test below would find no
            // overlap, so skipping it changes nothing (pairs keep their order).
            Vec3 between = q.centre - p.centre;
            float reach = p.reach + q.reach + kBroadMargin;
            if (glm::dot(between, between) > reach * reach) continue;
            Vec3 cp, cq;
            geometry::ClosestPointsOfSegments(p.a, p.b, q.a, q.b, cp, cq);
            Vec3 gap = cq - cp;
            float dist = glm::length(gap);
            float depth = p.radius + q.radius - dist;
            if (!(depth > 0)) continue;
            // Push only along axes at least one moving body may move on.
            auto locked = [&](int axis) {
                return (!pMoves || p.body->Frozen(kPositionFlags[axis])) &&
                       (!qMoves || q.body->Frozen(kPositionFlags[axis]));
            };
            Vec3 n(0, 0, 0);
            for (Vec3 candidate : {dist > 1e-6f ? gap / dist : Vec3(0), Vec3(1, 0, 0),
                                   Vec3(0, 0, 1), Vec3(0, 1, 0)}) {
                for (int axis = 0; axis < 3; ++axis)
                    if (locked(axis)) candidate[axis] = 0;
                float len = glm::length(candidate);
                if (len > 1e-4f) {
                    n = candidate / len;
                    break;
                }
            }
            if (n == Vec3(0)) continue;
            float speed = std::min(depth * kPushRate, kMaxPushSpeed);
            // A kinematic body's velocity does not move it, so it does not count here.
            Vec3 vp = pMoves ? p.body->velocity_ : Vec3(0);
            Vec3 vq = qMoves ? q.body->velocity_ : Vec3(0);
            float separating = glm::dot(vq - vp, n);
            if (separating >= speed) continue;
            float share = (speed - separating) / static_cast<float>(int(pMoves) + int(qMoves));
            if (pMoves) p.body->velocity_ -= n * share;
            if (qMoves) q.body->velocity_ += n * share;
        }
    }
}

void Physics::Step(float deltaTime) {
    if (bodies_.empty()) return;
    bool moving = deltaTime > 0 && std::isfinite(deltaTime);
    if (moving) {
        for (Rigidbody* body : bodies_) {
            if (body->isKinematic_ || body->gameObject()->destroyed()) continue;
            float keep = 1.f / (1.f + body->damping_ * deltaTime);
            body->velocity_ *= keep;
            body->angularVelocity_ *= keep;
            if (body->useGravity_) body->velocity_.y += kGravity * deltaTime;
        }
        PushApart();
    }
    for (Rigidbody* body : bodies_) {
        if (body->gameObject()->destroyed()) continue;
        body->velocity_ = WithoutFrozen(body->velocity_, *body, kPositionFlags);
        body->angularVelocity_ = WithoutFrozen(body->angularVelocity_, *body, kRotationFlags);
        Transform& t = body->transform();
        Vec3 now = t.position();
        Vec3 next = now;
        if (body->pendingMove_) {
            for (int i = 0; i < 3; ++i)
                if (!body->Frozen(kPositionFlags[i])) next[i] = (*body->pendingMove_)[i];
            body->pendingMove_.reset();
        }
        if (moving && !body->isKinematic_) next += body->velocity_ * deltaTime;
        if (next != now) t.SetPosition(next);
        float spin = glm::length(body->angularVelocity_);
        if (moving && !body->isKinematic_ && spin > 0) {
            Quat turn = glm::angleAxis(spin * deltaTime, body->angularVelocity_ / spin);
            t.SetRotation(turn * t.rotation());
        }
    }
}

}  // namespace engine
