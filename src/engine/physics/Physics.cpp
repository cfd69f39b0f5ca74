/*
 * Answers ray casts, sphere casts and sphere overlaps against the enabled colliders, and moves the
 * rigid bodies once a frame. A query checks its arguments, works out the floor box it can reach,
 * has the grid brought up to date and then runs the exact geometry test on the candidates. Step
 * changes velocities first, lets PushApart correct them, and only then writes transforms. Queries
 * are const but share scratch storage (writes_, gathered_, fresh_), so one must finish before
 * another starts on the same object.
 */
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

// A layer outside 0 to 31 matches no mask, and shifting by it would be undefined. With the default
// mask ~(1 << 2), layer 2 gives bit 0 and layer 3 gives bit 1.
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
    // Written as !(x > y) so that NaN is refused as well. The last test catches infinite
    // components and squares that overflow.
    if (!Finite(ray.origin) || !(len2 > 1e-12f) || !std::isfinite(len2)) {
        Refuse(query, "the ray needs a finite origin and a direction");
        return false;
    }
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Refuse(query, "the radius must be a finite number of at least 0");
        return false;
    }
    // Infinity passes, being the default distance; NaN does not.
    if (!(maxDistance >= 0)) {
        Refuse(query, "the distance must be at least 0");
        return false;
    }
    // Distances are therefore in world units whatever the direction's length: (0, 0, 2) has len2 4
    // and becomes (0, 0, 1). A direction already close to unit length is used unchanged, which
    // avoids needless rounding.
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

// The values must stay in the order RaycastHit declares its fields.
RaycastHit ToHit(const geometry::SweepHit& s, Collider* c) {
    return {s.point, s.normal, s.distance, c};
}

// The floor box a query can reach: a sphere, or the capsule a cast sweeps.
struct Reach {
    Vec2 lo, hi;
};

// Overlap queries pass the same point twice, which makes the capsule a plain sphere.
Reach SweptReach(const Vec3& from, const Vec3& to, float radius) {
    WorldShape swept;
    swept.kind = WorldShape::Kind::Capsule;
    swept.a = from;
    swept.b = to;
    swept.radius = radius;
    Reach r;
    FloorBounds(swept, r.lo, r.hi);
    return r;
}

void SortByDistance(std::vector<RaycastHit>& hits) {
    // The stable sort leaves hits at equal distance in the order the colliders were enabled,
    // matching how Cast breaks ties.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
}

}  // namespace

// Null when the query found nothing.
GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Physics::~Physics() {
    // The hook's lambda holds this object's address, so it must not outlive it. The world must
    // still exist at this point.
    if (world_ && hook_) world_->RemoveFrameHook(hook_);
}

void Physics::Bind(World& world) {
    // The first world stays bound; later calls change nothing, so only one frame hook is ever
    // added.
    if (world_) return;
    world_ = &world;
    hook_ = world.AddFrameHook(World::Phase::AfterUpdate, [this](float dt) { Step(dt); });
}

void Physics::Add(Collider* collider, World& world) {
    Bind(world);
    if (std::find(colliders_.begin(), colliders_.end(), collider) != colliders_.end()) return;
    colliders_.push_back(collider);
    // The growing number records the order of enabling. A collider that is removed and added again
    // goes to the back here just as it does in colliders_.
    grid_.File(*collider, ++filed_);
    Watch(*collider);
}

// The transforms stay watched; RefileOn skips colliders that are no longer filed.
void Physics::Remove(Collider* collider) {
    std::erase(colliders_, collider);
    grid_.Remove(*collider);
}

void Physics::Refile(Collider& collider) {
    grid_.Refile(collider);
}

// Writes to the collider's transform or any ancestor's reach the grid through the world.
void Physics::Watch(Collider& collider) const {
    // The object's own transform reports its own writes, while each ancestor is marked so that
    // Sync also goes down to its descendants.
    collider.transform().Watch(Transform::kWatchSelf);
    for (GameObject* o = collider.gameObject()->parent(); o; o = o->parent())
        o->transform().Watch(Transform::kWatchBelow);
}

// Must run before the grid is read, or a collider moved since the last query would be looked up at
// its old place.
void Physics::Sync() const {
    if (!world_) return;
    world_->TakeWatchedWrites(writes_);
    for (Transform* t : writes_) RefileOn(*t->gameObject(), t->watched(Transform::kWatchBelow));
}

// Refiles the colliders on the object, and with `below` those of its descendants too.
void Physics::RefileOn(GameObject& object, bool below) const {
    for (const auto& c : object.components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        // A collider that is not enabled can sit on the same object without being in the grid.
        if (!collider || !grid_.Filed(*collider)) continue;
        grid_.Refile(*collider);
        Watch(*collider);  // a new parent is watched from now on
    }
    if (below)
        for (GameObject* child : object.children()) RefileOn(*child, true);
}

void Physics::Add(Rigidbody* body, World& world) {
    Bind(world);
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void Physics::Remove(Rigidbody* body) {
    std::erase(bodies_, body);
}

void Physics::SetPlainScan(bool on) {
    plainScan_ = on;
    // The next round starts from nothing remembered.
    previous_.clear();
    // The pairs are indices into previous_, so both lists must be emptied together. With previous_
    // empty, CollectBodies counts each body as moved and the sweep finds the pairs anew.
    near_.clear();
}

// In a plain scan the result refers to fresh_, which the next call overwrites; use it or copy it
// before asking for another shape.
const WorldShape& Physics::ShapeOf(const Collider& collider) const {
    if (!plainScan_) return collider.worldShape();
    fresh_ = collider.BuildWorldShape();
    return fresh_;
}

// The result is a shared list, either gathered_ or colliders_ itself. While looping over it, do
// not start another query or add or remove colliders. When the grid declines to gather, every
// collider is a candidate.
const std::vector<Collider*>& Physics::Candidates(Vec2 lo, Vec2 hi) const {
    Sync();
    if (!plainScan_ && grid_.Gather(lo, hi, gathered_)) return gathered_;
    return colliders_;
}

template <class F>
void Physics::ForEachCandidate(Vec2 lo, Vec2 hi, int layerMask, F&& fn) const {
    for (Collider* c : Candidates(lo, hi)) {
        GameObject* o = c->gameObject();
        // Objects waiting for the end of the frame to be destroyed are gone already.
        if (o->destroyed() || !OnMask(o->layer(), layerMask)) continue;
        fn(c, ShapeOf(*c));
    }
}

// Fills the buffer by insertion, so it stays sorted and needs no allocation for hits. Slots past
// the returned count are left as they were.
int Physics::Cast(const char* query, const Ray& ray, float radius, std::span<RaycastHit> results,
                  float maxDistance, int layerMask) const {
    Vec3 dir;
    if (!CheckCast(query, ray, radius, maxDistance, dir)) return 0;
    const size_t capacity = results.size();
    if (capacity == 0) return 0;
    size_t count = 0;
    const Reach reach = SweptReach(ray.origin, ray.origin + dir * maxDistance, radius);
    ForEachCandidate(reach.lo, reach.hi, layerMask, [&](Collider* c, const WorldShape& shape) {
        geometry::SweepHit s;
        if (!geometry::Sweep(shape, ray.origin, dir, radius, maxDistance, s)) return;
        // Keep the nearest `capacity` hits in order; equal distances keep the scan order.
        if (count == capacity && !(s.distance < results[count - 1].distance)) return;
        // With room for 2 and distances 3 and 5 held, a hit at 4 takes the last slot: 5 is
        // dropped, 3 is not greater than 4, and the result is 3, 4.
        size_t i = count < capacity ? count++ : capacity - 1;
        while (i > 0 && results[i - 1].distance > s.distance) {
            results[i] = results[i - 1];
            --i;
        }
        results[i] = ToHit(s, c);
    });
    return static_cast<int>(count);
}

// Unlike Cast, gathers every hit and sorts once at the end.
std::vector<RaycastHit> Physics::CastAll(const char* query, const Ray& ray, float radius,
                                         float maxDistance, int layerMask) const {
    std::vector<RaycastHit> hits;
    Vec3 dir;
    if (!CheckCast(query, ray, radius, maxDistance, dir)) return hits;
    const Reach reach = SweptReach(ray.origin, ray.origin + dir * maxDistance, radius);
    ForEachCandidate(reach.lo, reach.hi, layerMask, [&](Collider* c, const WorldShape& shape) {
        geometry::SweepHit s;
        if (geometry::Sweep(shape, ray.origin, dir, radius, maxDistance, s))
            hits.push_back(ToHit(s, c));
    });
    SortByDistance(hits);
    return hits;
}

// Treats the single hit as a buffer of one, so on a miss the caller's hit is left unchanged.
bool Physics::CastNearest(const char* query, const Ray& ray, float radius, RaycastHit& hit,
                          float maxDistance, int layerMask) const {
    return Cast(query, ray, radius, std::span<RaycastHit>(&hit, 1), maxDistance, layerMask) > 0;
}

// A ray is a sphere cast of radius 0, so the ray and sphere queries share one path; the name
// passed along is used only in warnings.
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

// Keeps the first colliders that fit in enabling order, not the nearest. Once the buffer is full,
// the count test skips the distance work.
int Physics::OverlapSphereNonAlloc(const Vec3& position, float radius, std::span<Collider*> results,
                                   int layerMask) const {
    if (!CheckSphereQuery("OverlapSphereNonAlloc", position, radius)) return 0;
    size_t count = 0;
    const Reach reach = SweptReach(position, position, radius);
    ForEachCandidate(reach.lo, reach.hi, layerMask, [&](Collider* c, const WorldShape& shape) {
        if (count < results.size() && geometry::Distance(shape, position) <= radius)
            results[count++] = c;
    });
    return static_cast<int>(count);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& position, float radius,
                                              int layerMask) const {
    std::vector<Collider*> found;
    if (!CheckSphereQuery("OverlapSphere", position, radius)) return found;
    const Reach reach = SweptReach(position, position, radius);
    ForEachCandidate(reach.lo, reach.hi, layerMask, [&](Collider* c, const WorldShape& shape) {
        if (geometry::Distance(shape, position) <= radius) found.push_back(c);
    });
    return found;
}

// Loops by itself instead of using ForEachCandidate so it can stop at the first touch. Its
// destroyed and layer tests must match the ones there.
bool Physics::CheckSphere(const Vec3& position, float radius, int layerMask) const {
    if (!CheckSphereQuery("CheckSphere", position, radius)) return false;
    const Reach reach = SweptReach(position, position, radius);
    for (Collider* c : Candidates(reach.lo, reach.hi)) {
        GameObject* o = c->gameObject();
        if (o->destroyed() || !OnMask(o->layer(), layerMask)) continue;
        if (geometry::Distance(ShapeOf(*c), position) <= radius) return true;
    }
    return false;
}

// --- bodies --------------------------------------------------------------------------------

namespace {

// The flags stand for x, y and z in that order; v is a copy, so callers must store the result.
Vec3 WithoutFrozen(Vec3 v, const Rigidbody& body, const int (&flags)[3]) {
    for (int i = 0; i < 3; ++i)
        if (body.Frozen(flags[i])) v[i] = 0;
    return v;
}

}  // namespace

void Physics::Step(float deltaTime) {
    if (bodies_.empty()) return;
    // A zero, negative or non-finite step skips all velocity work, but pending moves are still
    // carried out below.
    bool moving = deltaTime > 0 && std::isfinite(deltaTime);
    if (moving) {
        for (Rigidbody* body : bodies_) {
            if (body->isKinematic_ || body->gameObject()->destroyed()) continue;
            // This factor stays above 0 and at most 1 for any damping of at least 0, so damping
            // cannot reverse a velocity. Damping 2 over 0.5 s gives 1 / (1 + 1) = 0.5.
            float keep = 1.f / (1.f + body->damping_ * deltaTime);
            body->velocity_ *= keep;
            body->angularVelocity_ *= keep;
            if (body->useGravity_) body->velocity_.y += kGravity * deltaTime;
        }
        // Changes velocities only, so it has to come after gravity and before the moves for the
        // push to show this frame.
        PushApart();
    }
    for (Rigidbody* body : bodies_)
        if (!body->gameObject()->destroyed()) MoveBody(*body, moving ? deltaTime : 0);
}

void Physics::MoveBody(Rigidbody& body, float deltaTime) {
    using Axes = RigidbodyConstraints;
    // Clearing frozen axes here each frame also stops gravity from building up speed on a frozen y
    // axis.
    body.velocity_ = WithoutFrozen(body.velocity_, body, Axes::PositionAxes);
    body.angularVelocity_ = WithoutFrozen(body.angularVelocity_, body, Axes::RotationAxes);
    bool free = deltaTime > 0 && !body.isKinematic_;
    // A body at rest with nowhere to go keeps its place: its transform is not even read.
    if (!body.pendingMove_ && !(free && body.velocity_ != Vec3(0)) &&
        !(free && body.angularVelocity_ != Vec3(0)))
        return;
    Transform& t = body.transform();
    Vec3 now = t.position();
    Vec3 next = now;
    // A pending move is an absolute target, used once and for kinematic bodies too. Frozen axes
    // keep their current value, and a free body's velocity is added on top.
    if (body.pendingMove_) {
        for (int i = 0; i < 3; ++i)
            if (!body.Frozen(Axes::PositionAxes[i])) next[i] = (*body.pendingMove_)[i];
        body.pendingMove_.reset();
    }
    if (free) next += body.velocity_ * deltaTime;
    // Skipping an unchanged position avoids a transform write that would make the grid refile the
    // collider.
    if (next != now) t.SetPosition(next);
    float spin = glm::length(body.angularVelocity_);
    if (free && spin > 0) {
        // The vector's length is the speed in radians per second and its direction the axis: (0,
        // 2, 0) over 0.5 s turns 1 radian about y. Multiplying on the left turns about the outer
        // axes, not the body's own.
        Quat turn = glm::angleAxis(spin * deltaTime, body.angularVelocity_ / spin);
        t.SetRotation(turn * t.rotation());
    }
}

}  // namespace engine
