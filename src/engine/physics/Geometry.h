#pragma once

#include "engine/Math.h"

namespace engine {

// The world-space form of a collider at one instant. A sphere is a capsule whose two ends meet.
struct WorldShape {
    enum class Kind { Sphere, Capsule, Box };
    Kind kind = Kind::Sphere;
    Vec3 a{0, 0, 0};  // sphere centre, or capsule segment start
    Vec3 b{0, 0, 0};  // sphere centre, or capsule segment end
    float radius = 0;
    Vec3 center{0, 0, 0};  // box
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0, 0, 0};
};

namespace geometry {

struct SweepHit {
    float distance = 0;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
};

// First touch of a sphere of the given radius (0 for a plain ray) moved from origin along the
// unit direction, no further than maxDistance. A ray that starts inside the shape finds nothing;
// a sphere that already overlaps it touches at distance 0, with the normal against the motion.
bool Sweep(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float radius,
           float maxDistance, SweepHit& out);

// Distance from a point to the shape's surface; 0 inside.
float Distance(const WorldShape& shape, const Vec3& point);

Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p);
// Closest points c1 on segment p1-q1 and c2 on segment p2-q2.
void ClosestPointsOfSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2,
                             Vec3& c1, Vec3& c2);

}  // namespace geometry
}  // namespace engine
