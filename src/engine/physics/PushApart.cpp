// Pushing overlapping bodies apart. Pairs are visited in the order of a test of every pair, so
// each push sees the velocities the earlier ones left; only the pairs that cannot touch are
// left out.

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The body's first collider that is active and enabled.
Collider* BodyCollider(const Rigidbody& body) {
    // The object remembers its first live collider; components only join at the end, so when
    // that one is enabled no earlier one can be.
    if (Collider* first = body.gameObject()->GetComponent<Collider>();
        first && first->isActiveAndEnabled())
        return first;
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

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Physics::PushApart() {
    ++round_;
    CollectBodies();
    if (plainScan_) {
        for (size_t i = 0; i < shapes_.size(); ++i)
            for (size_t j = i + 1; j < shapes_.size(); ++j) PushPair(shapes_[i], shapes_[j]);
        return;
    }
    FindCandidatePairs();
    near_.clear();
    for (std::uint64_t pair : candidates_) {
        const int i = static_cast<int>(pair >> 32), j = static_cast<int>(pair & 0xffffffffu);
        if (PushPair(shapes_[static_cast<size_t>(i)], shapes_[static_cast<size_t>(j)]))
            near_.push_back({i, j});
    }
    previous_.swap(shapes_);
}

void Physics::CollectBodies() {
    shapes_.clear();
    wasAt_.assign(previous_.size(), -1);
    for (Rigidbody* body : bodies_) {
        if (body->gameObject()->destroyed()) continue;
        Collider* c = BodyCollider(*body);
        if (!c) continue;
        BodyShape s{body, {}, {}, 0, body->gameObject()->layer(), {}, 0, 0, 0, true};
        AsCapsule(ShapeOf(*c), s.a, s.b, s.radius);
        s.centre = (s.a + s.b) * 0.5f;
        s.reach = glm::length(s.b - s.a) * 0.5f + s.radius;
        // Wider than the distance test by more than rounding, so the sweep never misses a pair
        // the test would keep.
        float pad = s.reach + 2 * kBroadMargin + 1e-4f * (std::abs(s.centre.x) + s.reach);
        s.lo = s.centre.x - pad;
        s.hi = s.centre.x + pad;
        const int here = static_cast<int>(shapes_.size());
        const auto last = static_cast<size_t>(body->pushIndex_);
        if (body->pushRound_ + 1 == round_ && last < previous_.size() &&
            previous_[last].body == body) {
            const BodyShape& old = previous_[last];
            s.moved = !(old.a == s.a && old.b == s.b && old.radius == s.radius);
            wasAt_[last] = here;
        }
        body->pushIndex_ = here;
        body->pushRound_ = round_;
        shapes_.push_back(s);
    }
}

void Physics::AddCandidate(int i, int j) {
    if (i > j) std::swap(i, j);
    candidates_.push_back(static_cast<std::uint64_t>(i) << 32 | static_cast<std::uint32_t>(j));
}

void Physics::FindCandidatePairs() {
    candidates_.clear();
    // Two bodies that both kept their capsules are as near or as far as they were.
    for (const auto& [was1, was2] : near_) {
        int i = wasAt_[static_cast<size_t>(was1)], j = wasAt_[static_cast<size_t>(was2)];
        if (i < 0 || j < 0) continue;
        if (shapes_[static_cast<size_t>(i)].moved || shapes_[static_cast<size_t>(j)].moved)
            continue;
        AddCandidate(i, j);
    }
    FindMovedPairs();
    std::sort(candidates_.begin(), candidates_.end());
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
}

// Pairs with at least one moved body whose intervals along x overlap. A body of no finite
// size or place is paired with every other.
void Physics::FindMovedPairs() {
    sweep_.clear();
    const int n = static_cast<int>(shapes_.size());
    for (int k = 0; k < n; ++k) {
        const BodyShape& s = shapes_[static_cast<size_t>(k)];
        if (Finite(s.centre) && std::isfinite(s.reach)) {
            sweep_.push_back({s.lo, s.hi, k, s.moved});
            continue;
        }
        for (int other = 0; other < n; ++other)
            if (other != k) AddCandidate(k, other);
    }
    std::sort(sweep_.begin(), sweep_.end(),
              [](const Interval& x, const Interval& y) { return x.lo < y.lo; });
    for (size_t u = 0; u < sweep_.size(); ++u) {
        const Interval& p = sweep_[u];
        for (size_t v = u + 1; v < sweep_.size() && !(sweep_[v].lo > p.hi); ++v)
            if (p.moved || sweep_[v].moved) AddCandidate(p.index, sweep_[v].index);
    }
}

bool Physics::PushPair(BodyShape& p, BodyShape& q) {
    // Far apart by more than rounding could bridge: the exact test below would find no
    // overlap, so skipping it changes nothing.
    Vec3 between = q.centre - p.centre;
    float reach = p.reach + q.reach + kBroadMargin;
    if (glm::dot(between, between) > reach * reach) return false;
    if (p.layer != q.layer) return true;
    bool pMoves = !p.body->isKinematic(), qMoves = !q.body->isKinematic();
    if (!pMoves && !qMoves) return true;
    Vec3 cp, cq;
    geometry::ClosestPointsOfSegments(p.a, p.b, q.a, q.b, cp, cq);
    Vec3 gap = cq - cp;
    float dist = glm::length(gap);
    float depth = p.radius + q.radius - dist;
    if (!(depth > 0)) return true;
    // Push only along axes at least one moving body may move on.
    auto locked = [&](int axis) {
        return (!pMoves || p.body->Frozen(RigidbodyConstraints::PositionAxes[axis])) &&
               (!qMoves || q.body->Frozen(RigidbodyConstraints::PositionAxes[axis]));
    };
    Vec3 n(0, 0, 0);
    for (Vec3 candidate :
         {dist > 1e-6f ? gap / dist : Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)}) {
        for (int axis = 0; axis < 3; ++axis)
            if (locked(axis)) candidate[axis] = 0;
        float len = glm::length(candidate);
        if (len > 1e-4f) {
            n = candidate / len;
            break;
        }
    }
    if (n == Vec3(0)) return true;
    float speed = std::min(depth * kPushRate, kMaxPushSpeed);
    // A kinematic body's velocity does not move it, so it does not count here.
    Vec3 vp = pMoves ? p.body->velocity_ : Vec3(0);
    Vec3 vq = qMoves ? q.body->velocity_ : Vec3(0);
    float separating = glm::dot(vq - vp, n);
    if (separating >= speed) return true;
    float share = (speed - separating) / static_cast<float>(int(pMoves) + int(qMoves));
    if (pMoves) p.body->velocity_ -= n * share;
    if (qMoves) q.body->velocity_ += n * share;
    return true;
}

}  // namespace engine
