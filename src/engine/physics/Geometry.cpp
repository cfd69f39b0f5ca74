#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::geometry {

namespace {

constexpr float kNoHit = std::numeric_limits<float>::infinity();

// Entry distance of a ray into a sphere it starts outside of; kNoHit when it misses.
float RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
    Vec3 m = o - c;
    float along = -glm::dot(m, d);
    if (along < 0) return kNoHit;  // moving away, and it starts outside
    // Measure the miss distance directly: |m|^2 - r^2 cancels badly far from the sphere.
    Vec3 nearest = m + d * along;
    float h2 = r * r - glm::dot(nearest, nearest);
    if (h2 < 0) return kNoHit;
    return std::max(0.f, along - std::sqrt(h2));
}

// Entry distance of a ray into a capsule it starts outside of.
float RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r) {
    float best = std::min(RaySphere(o, d, a, r), RaySphere(o, d, b, r));
    Vec3 ab = b - a;
    float len = glm::length(ab);
    if (len < 1e-6f) return best;
    Vec3 u = ab / len;
    Vec3 m = o - a;
    Vec3 dp = d - u * glm::dot(d, u);
    Vec3 mp = m - u * glm::dot(m, u);
    float qa = glm::dot(dp, dp);
    if (qa < 1e-12f) return best;  // parallel to the axis: only the caps can be met
    float qb = glm::dot(mp, dp);
    float qc = glm::dot(mp, mp) - r * r;
    float disc = qb * qb - qa * qc;
    if (disc < 0) return best;
    float t = (-qb - std::sqrt(disc)) / qa;
    if (t >= 0) {
        float s = glm::dot(m + d * t, u);
        if (s >= 0 && s <= len) best = std::min(best, t);
    }
    return best;
}

Vec3 Corner(const Vec3& e, int bits) {
    return {bits & 1 ? e.x : -e.x, bits & 2 ? e.y : -e.y, bits & 4 ? e.z : -e.z};
}

int BitCount(int m) {
    return (m & 1) + ((m >> 1) & 1) + ((m >> 2) & 1);
}

// Sphere of radius r swept against the box [-e, e], in the box's own frame. The swept sphere
// meets the box where the ray meets the box rounded by r: a slab test against the box grown
// by r, then the edge capsules where that first contact lies beyond an edge or a corner.
bool SweepLocalBox(const Vec3& o, const Vec3& d, const Vec3& e, float r, float& t, int& axis) {
    float enter = 0, exit = kNoHit;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        float lo = -e[i] - r, hi = e[i] + r;
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo || o[i] > hi) return false;
            continue;
        }
        float t1 = (lo - o[i]) / d[i], t2 = (hi - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    t = enter;
    if (r <= 0) return true;
    Vec3 p = o + d * enter;
    int below = 0, above = 0;
    for (int i = 0; i < 3; ++i) {
        if (p[i] < -e[i]) below |= 1 << i;
        if (p[i] > e[i]) above |= 1 << i;
    }
    int outside = below | above;
    if (BitCount(outside) <= 1) return true;  // a face: the grown box is exact there
    float best = kNoHit;
    if (BitCount(outside) == 3) {
        for (int bit : {1, 2, 4})
            best = std::min(best, RayCapsule(o, d, Corner(e, above), Corner(e, above ^ bit), r));
    } else {
        best = RayCapsule(o, d, Corner(e, below ^ 7), Corner(e, above), r);
    }
    if (best == kNoHit) return false;
    t = best;
    return true;
}

Vec3 SafeNormal(const Vec3& v, const Vec3& fallback) {
    float len = glm::length(v);
    return len > 1e-7f ? v / len : fallback;
}

}  // namespace

Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 < 1e-12f) return a;
    float s = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * s;
}

void ClosestPointsOfSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2,
                             Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    constexpr float kTiny = 1e-12f;
    if (a <= kTiny && e <= kTiny) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

float Distance(const WorldShape& shape, const Vec3& point) {
    if (shape.kind == WorldShape::Kind::Box) {
        Vec3 local = glm::inverse(shape.rotation) * (point - shape.center);
        Vec3 clamped = glm::clamp(local, -shape.halfExtents, shape.halfExtents);
        return glm::length(local - clamped);
    }
    Vec3 c = ClosestPointOnSegment(shape.a, shape.b, point);
    return std::max(0.f, glm::length(point - c) - shape.radius);
}

bool Sweep(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float radius,
           float maxDistance, SweepHit& out) {
    if (!(maxDistance >= 0) || !(radius >= 0)) return false;
    float startGap = Distance(shape, origin);
    if (startGap <= radius) {
        // A ray from inside sees nothing; a sphere that starts in contact touches at once.
        if (radius <= 0) return false;
        out.distance = 0;
        out.point = origin;
        out.normal = -direction;
        return true;
    }
    if (shape.kind == WorldShape::Kind::Box) {
        Quat inv = glm::inverse(shape.rotation);
        Vec3 o = inv * (origin - shape.center);
        Vec3 d = inv * direction;
        float t = 0;
        int axis = -1;
        if (!SweepLocalBox(o, d, shape.halfExtents, radius, t, axis) || t > maxDistance)
            return false;
        Vec3 c = o + d * t;
        Vec3 q = glm::clamp(c, -shape.halfExtents, shape.halfExtents);
        Vec3 faceNormal(0, 0, 0);
        if (axis >= 0) faceNormal[axis] = d[axis] > 0 ? -1.f : 1.f;
        Vec3 n = radius > 0 ? SafeNormal(c - q, faceNormal) : faceNormal;
        if (glm::dot(n, n) < 0.5f) n = -d;
        out.distance = t;
        out.point = shape.center + shape.rotation * q;
        out.normal = glm::normalize(shape.rotation * n);
        return true;
    }
    float reach = shape.radius + radius;
    float t = shape.a == shape.b ? RaySphere(origin, direction, shape.a, reach)
                                 : RayCapsule(origin, direction, shape.a, shape.b, reach);
    if (!(t <= maxDistance)) return false;
    Vec3 c = origin + direction * t;
    Vec3 axisPoint = ClosestPointOnSegment(shape.a, shape.b, c);
    Vec3 n = SafeNormal(c - axisPoint, -direction);
    out.distance = t;
    out.point = axisPoint + n * shape.radius;
    out.normal = n;
    return true;
}

}  // namespace engine::geometry
