#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/Layers.h"
#include "engine/Math.h"
#include "engine/physics/ColliderGrid.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
class World;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;  // along the ray (for a sphere cast, how far its centre travelled)
    Collider* collider = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Every layer but "Ignore Raycast".
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);

// The world's colliders and rigid bodies: scene queries, and once a frame (after the updates)
// the bodies' motion. world.Service<Physics>().
//
// Queries look at the colliders a floor grid files near them (every collider for a query that
// reaches far), in the order the colliders were enabled; each collider's world shape is kept
// until its transform changes, and the grid hears of transform writes from the world. Body
// pairs are found by a sweep along x over the bodies that moved, plus the pairs that were near
// last time: bodies that lie still cost nothing against each other. Neither changes an answer.
// Casts report hits nearest first; a *NonAlloc query keeps the nearest that fit its buffer and
// returns how many it wrote. A ray that starts inside a collider does not hit it; a sphere cast
// that starts touching one reports it at distance 0 with the normal against the cast.
class Physics {
  public:
    Physics() = default;
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                 int layerMask = kDefaultRaycastLayers) const;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 int layerMask = kDefaultRaycastLayers) const;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       int layerMask = kDefaultRaycastLayers) const;
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers) const;

    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                    int layerMask = kDefaultRaycastLayers) const;
    std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius,
                                          float maxDistance = kInfinity,
                                          int layerMask = kDefaultRaycastLayers) const;
    int SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                           float maxDistance = kInfinity,
                           int layerMask = kDefaultRaycastLayers) const;

    // Colliders touching the sphere, in the order they were enabled.
    int OverlapSphereNonAlloc(const Vec3& position, float radius, std::span<Collider*> results,
                              int layerMask = kAllLayers) const;
    std::vector<Collider*> OverlapSphere(const Vec3& position, float radius,
                                         int layerMask = kAllLayers) const;
    bool CheckSphere(const Vec3& position, float radius,
                     int layerMask = kDefaultRaycastLayers) const;

    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<Rigidbody*>& rigidbodies() const { return bodies_; }

    // Moves the bodies by one frame; the frame hook calls it.
    void Step(float deltaTime);

    // Push-apart tuning: the separating speed is the overlap depth times kPushRate, at most
    // kMaxPushSpeed.
    static constexpr float kPushRate = 4.f;
    static constexpr float kMaxPushSpeed = 1.f;
    // Slack of the cheap distance test before the exact one, far above float rounding.
    static constexpr float kBroadMargin = 0.01f;
    static constexpr float kGravity = -9.81f;

    // For tests that compare: every collider's shape built afresh for each query and every
    // pair of bodies tested, as a plain scan does. The answers are the same either way.
    void SetPlainScan(bool on);
    bool plainScan() const { return plainScan_; }

    // Called by colliders and bodies as they are enabled and disabled.
    void Add(Collider* collider, World& world);
    void Remove(Collider* collider);
    void Add(Rigidbody* body, World& world);
    void Remove(Rigidbody* body);
    // A collider's size changed.
    void Refile(Collider& collider);

  private:
    // Calls fn(collider, shape) for every live collider on the mask whose bounds may meet the
    // box from lo to hi (x and z), in the order they were enabled.
    template <class F>
    void ForEachCandidate(Vec2 lo, Vec2 hi, int layerMask, F&& fn) const;
    // The colliders that may meet the box, in the order they were enabled: those the grid
    // finds, or every one.
    const std::vector<Collider*>& Candidates(Vec2 lo, Vec2 hi) const;
    // Brings the grid up to date with the transforms written since the last query.
    void Sync() const;
    void RefileOn(GameObject& object, bool below) const;
    void Watch(Collider& collider) const;
    int Cast(const char* query, const Ray& ray, float radius, std::span<RaycastHit> results,
             float maxDistance, int layerMask) const;
    std::vector<RaycastHit> CastAll(const char* query, const Ray& ray, float radius,
                                    float maxDistance, int layerMask) const;
    bool CastNearest(const char* query, const Ray& ray, float radius, RaycastHit& hit,
                     float maxDistance, int layerMask) const;
    void Bind(World& world);
    void MoveBody(Rigidbody& body, float deltaTime);
    const WorldShape& ShapeOf(const Collider& collider) const;

    struct BodyShape;
    void PushApart();
    void CollectBodies();
    void FindMovedPairs();
    void FindCandidatePairs();
    void AddCandidate(int i, int j);
    // Pushes the pair apart if they overlap; false when they are too far apart to touch.
    bool PushPair(BodyShape& p, BodyShape& q);

    World* world_ = nullptr;
    int hook_ = 0;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;

    bool plainScan_ = false;
    mutable ColliderGrid grid_;
    std::uint64_t filed_ = 0;                  // colliders filed so far
    mutable std::vector<Transform*> writes_;   // taken from the world by Sync
    mutable std::vector<Collider*> gathered_;  // a query's candidates
    mutable WorldShape fresh_;                 // the plain scan's shape of the moment

    struct BodyShape {
        Rigidbody* body;
        Vec3 a, b;
        float radius;
        int layer;
        Vec3 centre;   // of a sphere holding the whole capsule
        float reach;   // that sphere's radius
        float lo, hi;  // the sweep's interval along x, wider than the sphere
        bool moved;    // not in the last round, or its capsule changed since
    };
    using Pair = std::pair<int, int>;  // indices into shapes_, first < second
    std::uint64_t round_ = 0;          // push-apart rounds so far
    std::vector<BodyShape> shapes_;    // this round's bodies, in the order of bodies_
    std::vector<BodyShape> previous_;  // the last round's
    std::vector<int> wasAt_;           // a last-round index to this round's, or -1
    // Pairs within reach of each other in the last round, as last-round indices: while both
    // stay where they were, they are the only pairs that can touch.
    std::vector<Pair> near_;
    // This round's pairs to test, each as first << 32 | second, so they sort in the order a
    // test of every pair meets them.
    std::vector<std::uint64_t> candidates_;
    struct Interval {
        float lo, hi;
        int index;  // into shapes_
        bool moved;
    };
    std::vector<Interval> sweep_;  // by the start of their interval
};

}  // namespace engine
