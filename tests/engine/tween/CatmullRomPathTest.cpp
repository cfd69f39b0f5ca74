#include <gtest/gtest.h>

#include "engine/tween/CatmullRomPath.h"

using namespace engine;

namespace {

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

TEST(CatmullRomPathTest, PassesEveryControlPointAndEndsOnTheLast) {
    std::vector<Vec3> points{{0, 0, 0}, {2, 1.8f, -1}, {3, 0.3f, 4}, {-1, 2, 5}};
    CatmullRomPath path(points, 10);
    EXPECT_EQ(path.PointAt(0), points.front());
    EXPECT_EQ(path.PointAt(1), points.back());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(Distance(path.PointAt(path.FractionAtPoint(i)), points[static_cast<size_t>(i)]),
                  1e-4f);
        EXPECT_EQ(path.Evaluate(i, 0), points[static_cast<size_t>(i)]);
    }
    // The fractions grow along the path.
    EXPECT_LT(path.FractionAtPoint(1), path.FractionAtPoint(2));
}

TEST(CatmullRomPathTest, CurvesInAllThreeAxes) {
    // The middle of a hop between two floor points rises above the floor.
    CatmullRomPath path({{0, 0, 0}, {1, 2, 1}, {2, 0, 2}}, 10);
    Vec3 quarter = path.PointAt(0.25f);
    EXPECT_GT(quarter.y, 0.5f);
    EXPECT_GT(quarter.x, 0.1f);
    EXPECT_GT(quarter.z, 0.1f);
}

TEST(CatmullRomPathTest, WalksByDistanceNotBySegment) {
    // A short segment then a long one: equal steps of the fraction still cover about equal
    // distances (closer with a finer resolution), so the short segment is crossed quickly.
    struct Case {
        int resolution;
        float tolerance;
    } cases[] = {{10, 0.15f}, {50, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        CatmullRomPath path({{0, 0, 0}, {1, 0.5f, 0}, {6, 0, 3}}, c.resolution);
        float step = path.Length() / 100;
        for (int i = 0; i < 100; ++i) {
            float d = glm::length(path.PointAt((i + 1) / 100.f) - path.PointAt(i / 100.f));
            ASSERT_NEAR(d, step, c.tolerance * step) << i;
        }
        EXPECT_LT(path.FractionAtPoint(1), 0.25f);
    }
}

TEST(CatmullRomPathTest, DegeneratePathsStayPut) {
    CatmullRomPath none({}, 10);
    EXPECT_EQ(none.PointAt(0.5f), Vec3(0));
    CatmullRomPath one({{1, 2, 3}}, 10);
    EXPECT_EQ(one.PointAt(0.5f), Vec3(1, 2, 3));
    CatmullRomPath same({{1, 2, 3}, {1, 2, 3}}, 0);
    EXPECT_EQ(same.resolution(), 1);
    EXPECT_EQ(same.PointAt(0.5f), Vec3(1, 2, 3));
}

}  // namespace
