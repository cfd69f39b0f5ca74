/*
 * Checks which points a polygon outline contains, always asking through OverlapPoint in a fresh
 * quiet world. The tests go from a concave outline in place, through one that is offset, scaled
 * and turned, to outlines that are switched off or have too few points. The last test also
 * captures the log, since bad points are reported there rather than stopping the load.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace engine;

namespace {

struct PointCase {
    Vec2 point;
    bool inside;
};

// An L: the notch at the top right is outside although it lies within the bounds.
const std::vector<Vec2> kL = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};

TEST(PolygonCollider2DTest, PointsInsideAConcaveOutline) {
    World world(WorldOptions::Quiet());
    auto* poly = world.CreateObject("area")->AddComponent<PolygonCollider2D>();
    poly->SetPoints(kL);
    // The point (3, 3) lies in the notch, and (1.99, 3.99) sits just inside the corner at (2, 4).
    const PointCase cases[] = {
        {{1, 1}, true},      {{3, 1}, true},  {{1, 3}, true},     {{3, 3}, false},
        {{-0.1f, 1}, false}, {{5, 1}, false}, {{1, 4.1f}, false}, {{1.99f, 3.99f}, true},
    };
    for (const PointCase& pc : cases) {
        SCOPED_TRACE(testing::Message() << pc.point.x << "," << pc.point.y);
        EXPECT_EQ(poly->OverlapPoint(pc.point), pc.inside);
    }
}

TEST(PolygonCollider2DTest, OutlineFollowsOffsetAndTransform) {
    World world(WorldOptions::Quiet());
    GameObject* o = world.CreateObject("area");
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->SetPoints(kL);
    poly->SetOffset({-2, -2});  // the L now spans -2 .. 2
    o->transform().SetPosition({100, 50, 7});
    o->transform().SetLocalScale({2, 2, 1});
    o->transform().SetEulerAngles({0, 0, 90});  // a quarter turn takes +x to +y
    // Local (-1, -1) -> scaled (-2, -2) -> turned (2, -2) -> placed (102, 48).
    EXPECT_TRUE(poly->OverlapPoint({102, 48}));
    // The notch, local (1, 1) -> (2, 2) -> (-2, 2) -> (98, 52), stays outside.
    EXPECT_FALSE(poly->OverlapPoint({98, 52}));
    // This point is inside the raw outline, so a test that ignored the offset and transform would
    // wrongly accept it.
    EXPECT_FALSE(poly->OverlapPoint({1, 1}));
}

TEST(PolygonCollider2DTest, HiddenOrDegenerateOutlinesContainNothing) {
    World world(WorldOptions::Quiet());
    world.log().StartCapture();
    GameObject* o = world.InstantiateJson(nlohmann::json::parse(R"({
        "components": [{"type": "PolygonCollider2D", "offset": [1, 1],
                        "points": [[0, 0], [2, 0], [2, 2], "x", [0, 2]]}]})"));
    ASSERT_NE(o, nullptr);
    auto* poly = o->GetComponent<PolygonCollider2D>();
    ASSERT_NE(poly, nullptr);
    // The "x" entry is dropped and the four real corners remain, a square of side 2. With the
    // offset of 1, world (2, 2) is its local centre (1, 1).
    EXPECT_EQ(poly->points().size(), 4u);
    EXPECT_TRUE(world.log().CapturedContains("pair of numbers"));
    EXPECT_TRUE(poly->OverlapPoint({2, 2}));
    poly->SetEnabled(false);
    EXPECT_FALSE(poly->OverlapPoint({2, 2}));
    poly->SetEnabled(true);
    o->SetActive(false);
    EXPECT_FALSE(poly->OverlapPoint({2, 2}));
    o->SetActive(true);
    // Two points enclose nothing. The square would still contain (2, 2), so the false answer also
    // shows that the old outline is no longer in use.
    poly->SetPoints({{0, 0}, {5, 5}});
    EXPECT_FALSE(poly->OverlapPoint({2, 2}));
    EXPECT_TRUE(world.log().CapturedContains("at least 3 points"));
}

}  // namespace
