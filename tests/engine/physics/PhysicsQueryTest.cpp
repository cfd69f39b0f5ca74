/*
 * Places colliders in a world and asks the Physics service what rays, swept spheres and overlap
 * spheres meet. The fixture supplies the world, two named layers and helpers that build spheres
 * and boxes; a query then filters by layer mask and returns colliders or hits with distance, point
 * and normal. Variants of one question, such as the list and the buffer form, are run on the same
 * scene and must agree. Expected values are worked out from the geometry, so most scenes lie along
 * the z axis where distance equals z.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

class PhysicsQueryTest : public ::testing::Test {
  protected:
    World world{WorldOptions::Quiet()};
    // The order of these members matters, since they are initialised from top to bottom: the
    // service and the layers come from the world, and the masks need the layer numbers.
    Physics& physics = world.Service<Physics>();
    int egg = world.layers().Define("Egg");
    int chicken = world.layers().Define("Chicken");
    // Queries take a bit mask while objects take a layer number, so layer n becomes bit n.
    int eggMask = 1 << egg;
    int chickenMask = 1 << chicken;

    // The position is set after parenting and in world space, so a parent does not shift the
    // sphere. Layer 0 is the default layer.
    SphereCollider* Sphere(const Vec3& at, float radius, int layer = 0,
                           GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject("sphere", parent);
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        return c;
    }
    // Euler angles are in degrees. The box stays on the default layer; tests that need another one
    // set it afterwards.
    BoxCollider* Box(const Vec3& at, const Vec3& size, const Vec3& euler = Vec3(0)) {
        GameObject* o = world.CreateObject("box");
        o->transform().SetPosition(at);
        o->transform().SetEulerAngles(euler);
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }
};

const Ray kAlongZ(Vec3(0, 0, 0), Vec3(0, 0, 1));

// --- sphere casts ---------------------------------------------------------------------------

TEST_F(PhysicsQueryTest, SphereCastListsHitsNearestFirstAndOnlyOnTheMask) {
    // Created out of order, chickens in between: the cast must sort and filter.
    for (float z : {9.f, 2.f, 7.f, 5.f}) Sphere({0, 0, z}, 0.5f, egg);
    for (float z : {3.f, 6.f}) Sphere({0, 0, z}, 0.5f, chicken);
    // Off to the side: a ray misses it, the swept sphere of 0.2 grazes it.
    Sphere({0.6f, 0, 4}, 0.5f, egg);
    // The sphere touches when the centres are 0.5 + 0.2 = 0.7 apart. With 0.6 of that sideways,
    // 0.361 remains along z, so contact comes at 4 - 0.361 = 3.639, between the hits at 1.3 and
    // 4.3.
    const float graze = 4 - std::sqrt(0.7f * 0.7f - 0.6f * 0.6f);
    const std::vector<float> expected = {2 - 0.7f, graze, 5 - 0.7f, 7 - 0.7f, 9 - 0.7f};

    std::vector<RaycastHit> all = physics.SphereCastAll(kAlongZ, 0.2f, 1000, eggMask);
    std::array<RaycastHit, 20> buffer;
    int n = physics.SphereCastNonAlloc(kAlongZ, 0.2f, buffer, 1000, eggMask);
    ASSERT_EQ(all.size(), expected.size());
    ASSERT_EQ(n, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(all[i].distance, expected[i], 1e-5f);
        EXPECT_NEAR(buffer[i].distance, expected[i], 1e-5f);
        // Both forms must name the same collider at the same index, not just equal distances.
        EXPECT_EQ(all[i].collider, buffer[i].collider);
        EXPECT_EQ(all[i].gameObject()->layer(), egg);
    }
    // The contact is on the shape, the normal points back at the moving sphere.
    EXPECT_NEAR(glm::length(all[0].point - Vec3(0, 0, 1.5f)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(all[0].normal - Vec3(0, 0, -1)), 0, 1e-5f);

    // No collider is on layer 31, so even a ray through the middle of the sphere at x 0.6 finds
    // nothing.
    EXPECT_FALSE(physics.Raycast(Ray({0.6f, 0, 0}, {0, 0, 1}), 1000, 1 << 31));
    // One fewer than the sphere cast: the sphere at x 0.6 reaches only to x 0.1, which a ray
    // without thickness passes by.
    EXPECT_EQ(physics.RaycastAll(kAlongZ, 1000, eggMask).size(), 4u);
    EXPECT_EQ(physics.SphereCastAll(kAlongZ, 0.2f, 1000, chickenMask).size(), 2u);
    // The reach limits the travel of the sphere's centre: 1.3 and 3.639 lie within 4.2, the next
    // contact at 4.3 does not.
    EXPECT_EQ(physics.SphereCastAll(kAlongZ, 0.2f, 4.2f, eggMask).size(), 2u);
}

// The collider's surface is at z 0.1, already inside the cast radius of 0.2. The cast reports this
// as a hit at distance 0, with the normal pointing back to the start, whereas a ray starting
// inside a collider skips it.
TEST_F(PhysicsQueryTest, SphereCastThatStartsTouchingReportsDistanceZero) {
    Sphere({0, 0, 0.6f}, 0.5f, egg);
    RaycastHit hit;
    ASSERT_TRUE(physics.SphereCast(kAlongZ, 0.2f, hit, 10, eggMask));
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.normal, Vec3(0, 0, -1));
    // A ray from inside a collider does not see it.
    Sphere({0, 0, 20}, 1, chicken);
    EXPECT_FALSE(physics.Raycast(Ray({0, 0, 20}, {0, 0, 1}), 100, chickenMask));
}

TEST_F(PhysicsQueryTest, BufferKeepsTheNearestAndNeverOverflows) {
    // 50 candidates in a scrambled order, a buffer of 20 with guards behind it.
    std::vector<float> zs;
    // 37 and 50 share no factor, so the 50 values are all different: 0, 37, 24, 11 and so on. The
    // spheres cover z 3 to 52 once each, and creation order says nothing about distance.
    for (int i = 0; i < 50; ++i) zs.push_back(3.f + static_cast<float>((i * 37) % 50));
    for (float z : zs) Sphere({0, 0, z}, 0.4f, egg);
    std::array<RaycastHit, 22> storage;
    Collider* guard = Sphere({100, 100, 100}, 1, chicken);
    // The guard is a real collider on another layer and far off the line, so no query here can
    // write it itself. A changed slot therefore means a write past the span of 20.
    storage[20].collider = storage[21].collider = guard;
    int n = physics.SphereCastNonAlloc(kAlongZ, 0.1f, std::span(storage).first(20), 1000, eggMask);
    ASSERT_EQ(n, 20);
    // Keeping the first 20 found would not pass: the buffer must hold the spheres at z 3 to 22 in
    // order. Each is met at its z minus 0.4 + 0.1, so the first at 2.5.
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(storage[static_cast<size_t>(i)].distance, 3.f + static_cast<float>(i) - 0.5f,
                    1e-4f);
    EXPECT_EQ(storage[20].collider, guard);
    EXPECT_EQ(storage[21].collider, guard);
    EXPECT_EQ(physics.RaycastNonAlloc(kAlongZ, std::span(storage).first(20), 1000, eggMask), 20);
    EXPECT_EQ(storage[20].collider, guard);

    std::array<Collider*, 22> found{};
    found[20] = found[21] = guard;
    // All 50 spheres lie within 100 of the centre, so the count returned is what was written, not
    // what was found.
    EXPECT_EQ(physics.OverlapSphereNonAlloc({0, 0, 25}, 100, std::span(found).first(20), eggMask),
              20);
    EXPECT_EQ(found[20], guard);
    EXPECT_EQ(found[21], guard);
    // An empty buffer is a valid argument and simply takes no hits.
    EXPECT_EQ(physics.SphereCastNonAlloc(kAlongZ, 0.1f, std::span<RaycastHit>(), 1000, eggMask), 0);
}

// --- visibility -----------------------------------------------------------------------------

struct HideCase {
    const char* name;
    std::function<void(Collider&)> hide;
    std::function<void(Collider&)> show;
};

TEST_F(PhysicsQueryTest, HiddenCollidersAreNeverHit) {
    const HideCase cases[] = {
        {"disabled", [](Collider& c) { c.SetEnabled(false); },
         [](Collider& c) { c.SetEnabled(true); }},
        {"inactive object", [](Collider& c) { c.gameObject()->SetActive(false); },
         [](Collider& c) { c.gameObject()->SetActive(true); }},
        {"inactive parent", [](Collider& c) { c.gameObject()->parent()->SetActive(false); },
         [](Collider& c) { c.gameObject()->parent()->SetActive(true); }},
    };
    GameObject* parent = world.CreateObject("parent");
    SphereCollider* c = Sphere({0, 0, 5}, 0.5f, egg, parent);
    std::array<RaycastHit, 4> hits;
    std::array<Collider*, 4> found;
    // Asks every kind of query the same question and returns one answer for each, so a failed
    // comparison shows by its position which query disagrees.
    auto visibleTo = [&]() {
        return std::vector<bool>{physics.Raycast(kAlongZ, 100, eggMask),
                                 !physics.RaycastAll(kAlongZ, 100, eggMask).empty(),
                                 !physics.SphereCastAll(kAlongZ, 0.3f, 100, eggMask).empty(),
                                 physics.SphereCastNonAlloc(kAlongZ, 0.3f, hits, 100, eggMask) > 0,
                                 physics.OverlapSphereNonAlloc({0, 0, 5}, 1, found, eggMask) > 0,
                                 !physics.OverlapSphere({0, 0, 5}, 1, eggMask).empty(),
                                 physics.CheckSphere({0, 0, 5}, 1, eggMask)};
    };
    // The length has to match the number of queries in visibleTo, or the vectors never compare
    // equal.
    const std::vector<bool> all(7, true), none(7, false);
    ASSERT_EQ(visibleTo(), all);
    for (const HideCase& hc : cases) {
        SCOPED_TRACE(hc.name);
        hc.hide(*c);
        EXPECT_EQ(visibleTo(), none);
        hc.show(*c);
        // Checked after every case, so a collider that stays hidden cannot make the next case pass
        // by itself.
        EXPECT_EQ(visibleTo(), all);
    }
    // Disabled while its object is off, then the object comes back: still not hit.
    c->gameObject()->SetActive(false);
    c->SetEnabled(false);
    c->gameObject()->SetActive(true);
    EXPECT_EQ(visibleTo(), none);
    // Made visible again before it is destroyed; otherwise the next check would find nothing
    // merely because the collider is disabled.
    c->SetEnabled(true);

    // Destroyed: gone at once, and its entry leaves with it at the end of the frame.
    world.Destroy(c->gameObject());
    // Still before the end of the frame: queries must skip the object as soon as Destroy is
    // called, although its entry is removed later.
    EXPECT_EQ(visibleTo(), none);
    world.Frame(1 / 60.f);
    EXPECT_EQ(visibleTo(), none);
    EXPECT_TRUE(physics.colliders().empty());
}

// Only the component goes, its object stays. FlushDestroyed carries out the pending removal
// without running a frame.
TEST_F(PhysicsQueryTest, DestroyedColliderComponentLeavesTheQueries) {
    SphereCollider* c = Sphere({0, 0, 5}, 0.5f);
    world.Destroy(c);
    world.FlushDestroyed();
    EXPECT_FALSE(physics.Raycast(kAlongZ));
    EXPECT_TRUE(physics.colliders().empty());
}

// --- shapes ---------------------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    std::function<Collider*(World&)> make;
    Ray ray;
    float radius;  // 0: a ray
    bool hits;
    float distance;
    Vec3 normal;
};

// Takes the world as an argument so that the table's lambdas, which capture nothing, can use it.
// Scale is separate from size because the collider has to multiply the two.
Collider* MakeBox(World& w, Vec3 at, Vec3 size, Vec3 euler = Vec3(0), Vec3 scale = Vec3(1)) {
    GameObject* o = w.CreateObject("box");
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    return c;
}

// Height is the full length including both round caps: height 2 with radius 0.5 leaves a straight
// part of 1, from -0.5 to 0.5 around the centre.
Collider* MakeCapsule(World& w, Vec3 at, float radius, float height, CapsuleCollider::Direction dir,
                      Vec3 scale = Vec3(1)) {
    GameObject* o = w.CreateObject("capsule");
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(scale);
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetDirection(dir);
    return c;
}

TEST_F(PhysicsQueryTest, BoxCapsuleAndSphereShapesAreMetWhereTheyAre) {
    using D = CapsuleCollider::Direction;
    const float s2 = std::sqrt(2.f);
    const ShapeCase cases[] = {
        {"box face",
         [](World& w) {
             // Half the size is 1, so the near face is at z 9.
             return MakeBox(w, {0, 0, 10}, {2, 2, 2});
         },
         kAlongZ,
         0,
         true,
         9,
         {0, 0, -1}},
        {"box turned 45 degrees",
         [](World& w) {
             // The turned box points an edge at the ray's side, at z 10 - 1.414. The face falls
             // back by as much as x moves aside, so at x 0.3 the hit is at 8.586 + 0.3 = 8.886,
             // and the normal is split evenly between x and -z.
             return MakeBox(w, {0, 0, 10}, {2, 2, 2}, {0, 45, 0});
         },
         Ray({0.3f, 0, 0}, {0, 0, 1}),
         0,
         true,
         10.3f - s2,
         {1 / s2, 0, -1 / s2}},
        {"box scaled along z",
         [](World& w) {
             // A depth of 1 scaled by 4 reaches 2 in front of the centre, so the hit is at 8.
             // Without the scale it would be 9.5.
             return MakeBox(w, {0, 0, 10}, {2, 2, 1}, {}, {1, 1, 4});
         },
         kAlongZ,
         0,
         true,
         8,
         {0, 0, -1}},
        {"box seen from above",
         [](World& w) {
             // Works like a floor: the centre at y -0.5 and height 1 put the top at y 0, exactly
             // 10 below the ray's start.
             return MakeBox(w, {0, -0.5f, 0}, {40, 1, 40});
         },
         Ray({3, 10, 4}, {0, -1, 0}),
         0,
         true,
         10,
         {0, 1, 0}},
        {"box missed beside a face",
         [](World& w) {
             // The side is at x 1, so the ray passes 0.05 beside it. There is no slack for near
             // misses.
             return MakeBox(w, {0, 0, 10}, {2, 2, 2});
         },
         Ray({1.05f, 0, 0}, {0, 0, 1}),
         0,
         false,
         0,
         {}},
        {"sphere swept past a box edge",
         [](World& w) {
             // The centre passes 0.1 beside the edge. With radius 0.2 the depth left is the root
             // of 0.04 - 0.01, 0.173, so contact is at 8.827. The normal runs from the edge to the
             // sphere's centre, not straight off the face.
             return MakeBox(w, {0, 0, 10}, {2, 2, 2});
         },
         Ray({1.1f, 0, 0}, {0, 0, 1}),
         0.2f,
         true,
         9 - std::sqrt(0.03f),
         {0.5f, 0, -std::sqrt(0.75f)}},
        {"sphere swept onto a box corner",
         [](World& w) {
             // Now 0.1 off in both x and y: the root of 0.04 - 0.02 is 0.141, so the corner is met
             // at 8.859.
             return MakeBox(w, {0, 0, 10}, {2, 2, 2});
         },
         Ray({1.1f, 1.1f, 0}, {0, 0, 1}), 0.2f, true, 9 - std::sqrt(0.02f),
         glm::normalize(Vec3(0.1f, 0.1f, -std::sqrt(0.02f)))},
        {"sphere swept past the rounded corner",
         [](World& w) {
             // 0.15 off on each axis is less than the radius, but diagonally it is 0.212, more
             // than 0.2. A box merely enlarged by the radius would wrongly report a hit here.
             return MakeBox(w, {0, 0, 10}, {2, 2, 2});
         },
         Ray({1.15f, 1.15f, 0}, {0, 0, 1}),
         0.2f,
         false,
         0,
         {}},
        {"capsule side",
         [](World& w) {
             // Height 0.4 is still on the straight part, which ends at 0.5, so the full radius
             // faces the ray.
             return MakeCapsule(w, {0, 0, 10}, 0.5f, 2, D::Y);
         },
         Ray({0, 0.4f, 0}, {0, 0, 1}),
         0,
         true,
         9.5f,
         {0, 0, -1}},
        {"capsule cap",
         [](World& w) {
             // 0.9 is 0.4 above the centre of the cap at 0.5. The root of 0.25 - 0.16 gives 0.3 of
             // depth, so the hit is at 9.7 and the normal is (0, 0.4, -0.3) / 0.5.
             return MakeCapsule(w, {0, 0, 10}, 0.5f, 2, D::Y);
         },
         Ray({0, 0.9f, 0}, {0, 0, 1}),
         0,
         true,
         9.7f,
         {0, 0.8f, -0.6f}},
        {"capsule above its top",
         [](World& w) {
             // The top is at y 1, so the ray at 1.1 passes over. If the caps were added to the
             // height, it would hit.
             return MakeCapsule(w, {0, 0, 10}, 0.5f, 2, D::Y);
         },
         Ray({0, 1.1f, 0}, {0, 0, 1}),
         0,
         false,
         0,
         {}},
        {"capsule end on",
         [](World& w) {
             // Lying along z, the capsule shows its cap, half its height in front of the centre:
             // 10 - 1 = 9.
             return MakeCapsule(w, {0, 0, 10}, 0.5f, 2, D::Z);
         },
         kAlongZ,
         0,
         true,
         9,
         {0, 0, -1}},
        {"capsule lying along x, scaled",
         [](World& w) {
             // Scale along the axis stretches the length to 4 but leaves the radius at 0.5, as the
             // other axes have scale 1. The straight part reaches x 1.5, so at 1.4 the top is
             // still at full height 0.5.
             return MakeCapsule(w, {0, 0, 0}, 0.5f, 2, D::X, {2, 1, 1});
         },
         Ray({1.4f, 10, 0}, {0, -1, 0}),
         0,
         true,
         9.5f,
         {0, 1, 0}},
        {"capsule lying along x, past its end",
         [](World& w) {
             // The stretched capsule ends at x 2, so 2.1 is just past it.
             return MakeCapsule(w, {0, 0, 0}, 0.5f, 2, D::X, {2, 1, 1});
         },
         Ray({2.1f, 10, 0}, {0, -1, 0}),
         0,
         false,
         0,
         {}},
        {"sphere swept onto a capsule",
         [](World& w) {
             // Both radii count: 10 - 0.5 - 0.25 = 9.25.
             return MakeCapsule(w, {0, 0, 10}, 0.5f, 2, D::Y);
         },
         Ray({0, 0, 0}, {0, 0, 1}),
         0.25f,
         true,
         9.25f,
         {0, 0, -1}},
        {"sphere with a centre, under a scaled parent",
         [](World& w) {
             // The parent's scale applies to everything below it: the child moves from 5 to 10,
             // the centre offset from 1 to 2 and the radius from 0.5 to 1. The near side is
             // therefore at 10 + 2 - 1 = 11.
             GameObject* p = w.CreateObject("parent");
             p->transform().SetLocalScale(Vec3(2));
             GameObject* o = w.CreateObject("child", p);
             o->transform().SetLocalPosition({0, 0, 5});
             auto* c = o->AddComponent<SphereCollider>();
             c->SetCenter({0, 0, 1});
             c->SetRadius(0.5f);
             return c;
         },
         kAlongZ,
         0,
         true,
         11,
         {0, 0, -1}},
    };
    for (const ShapeCase& sc : cases) {
        SCOPED_TRACE(sc.name);
        Collider* c = sc.make(world);
        RaycastHit hit;
        // A radius of 0 selects the ray query, so both casts run through the same checks. All
        // layers are asked for, as the shapes are on the default one.
        bool got = sc.radius > 0 ? physics.SphereCast(sc.ray, sc.radius, hit, 1000, kAllLayers)
                                 : physics.Raycast(sc.ray, hit, 1000, kAllLayers);
        ASSERT_EQ(got, sc.hits);
        if (got) {
            EXPECT_EQ(hit.collider, c);
            EXPECT_NEAR(hit.distance, sc.distance, 1e-4f);
            EXPECT_NEAR(glm::length(hit.normal - sc.normal), 0, 1e-4f);
            // The point lies on the shape, one cast radius from the swept centre.
            Vec3 centre = sc.ray.GetPoint(hit.distance);
            EXPECT_NEAR(glm::length(centre - hit.point), sc.radius, 1e-4f);
            // Measured against the collider's own world shape, which catches a point that has the
            // right distance from the centre but lies off the surface.
            EXPECT_NEAR(geometry::Distance(c->worldShape(), hit.point), 0, 1e-4f);
        }
        // Destroys the topmost object, so the case with a parent leaves nothing behind.
        world.Destroy(c->gameObject()->parent() ? c->gameObject()->parent() : c->gameObject());
        // The next case builds its shape in the same place, so this one has to be gone before it
        // is cast at.
        world.FlushDestroyed();
    }
}

// Created with the farthest first, so the nearest cannot win by order. Front sides are at 7 and 13
// for the spheres and 19.5 for the box; the two short reaches lie just below and just above 7.
TEST_F(PhysicsQueryTest, RaycastTakesTheNearestWithinReach) {
    Box({0, 0, 20}, {4, 4, 1});
    SphereCollider* near = Sphere({0, 0, 8}, 1, chicken);
    Sphere({0, 0, 14}, 1, chicken);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 7, 1e-5f);
    EXPECT_NEAR(glm::length(hit.point - Vec3(0, 0, 7)), 0, 1e-5f);
    EXPECT_FALSE(physics.Raycast(kAlongZ, 6.99f));
    EXPECT_TRUE(physics.Raycast(kAlongZ, 7.01f));
    // Past the chickens to the default layer only.
    ASSERT_TRUE(physics.Raycast(kAlongZ, hit, kInfinity, 1 << 0));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-5f);
    // The default layers leave out "Ignore Raycast".
    near->gameObject()->SetLayer(world.layers().NameToLayer("Ignore Raycast"));
    // The sphere at 7 is now on a layer that a query without a mask skips, so the next one at 13
    // is found.
    ASSERT_TRUE(physics.Raycast(kAlongZ, hit));
    EXPECT_NEAR(hit.distance, 13, 1e-5f);
    // An unnormalised direction still measures world units.
    Ray longDir;
    // Sets the field directly to get a direction of length 5. If the query used it as it stands,
    // the distance would come out as 13 / 5 = 2.6.
    longDir.direction = {0, 0, 5};
    ASSERT_TRUE(physics.Raycast(longDir, hit));
    EXPECT_NEAR(hit.distance, 13, 1e-5f);
}

struct OverlapCase {
    const char* name;
    Vec3 centre;
    float radius;
    bool touches;
};

TEST_F(PhysicsQueryTest, OverlapAndCheckSphereAgreeOnEveryShape) {
    Sphere({0, 0, 0}, 1, egg);
    Box({10, 0, 0}, {2, 2, 2}, {0, 45, 0});
    MakeCapsule(world, {20, 0, 0}, 0.5f, 3, CapsuleCollider::Direction::Y);
    // The box and the capsule were made on the default layer; this moves all three shapes to the
    // layer the queries ask for.
    for (GameObject* o : world.Roots()) o->SetLayer(egg);
    const float s2 = std::sqrt(2.f);
    // The pairs sit 0.01 on either side of contact. The sphere's surface is 0.5 from x 1.5, the
    // box corner is at 10 - 1.414, and the capsule's top is at 1.5, 0.2 below y 1.7. The turned
    // face is 1 from the box centre, while the point beside it is 0.71 x 1.414 = 1.004 away. A
    // bare touch counts, even with radius 0.
    const OverlapCase cases[] = {
        {"sphere, just touching", {1.5f, 0, 0}, 0.51f, true},
        {"sphere, just apart", {1.5f, 0, 0}, 0.49f, false},
        {"sphere, inside", {0.2f, 0, 0}, 0.01f, true},
        {"turned box corner, touching", {10 - s2 - 0.3f, 0, 0}, 0.31f, true},
        {"turned box corner, apart", {10 - s2 - 0.3f, 0, 0}, 0.29f, false},
        {"turned box face, apart", {10 - 0.71f, 0, -0.71f}, 0.0f, false},
        {"capsule cap, touching", {20, 1.7f, 0}, 0.21f, true},
        {"capsule cap, apart", {20, 1.7f, 0}, 0.19f, false},
        {"capsule side, touching", {20.7f, 0.9f, 0}, 0.21f, true},
        {"zero radius on a surface point", {0, 1, 0}, 0, true},
    };
    std::array<Collider*, 4> found;
    for (const OverlapCase& oc : cases) {
        SCOPED_TRACE(oc.name);
        EXPECT_EQ(physics.CheckSphere(oc.centre, oc.radius, eggMask), oc.touches);
        // The count must be exactly 1, which also shows that the other two shapes, some 10 units
        // away, stay out of it.
        EXPECT_EQ(physics.OverlapSphereNonAlloc(oc.centre, oc.radius, found, eggMask),
                  oc.touches ? 1 : 0);
        EXPECT_FALSE(physics.CheckSphere(oc.centre, oc.radius, chickenMask));
    }
    EXPECT_EQ(physics.OverlapSphere({10, 0, 0}, 100, eggMask).size(), 3u);
}

TEST_F(PhysicsQueryTest, BadQueriesFindNothingAndSaySo) {
    Sphere({0, 0, 5}, 1);
    // The fixture does not capture the log by itself, so this has to come before the first bad
    // query.
    world.log().StartCapture();
    Ray still;
    // A sphere lies on the line and in reach, so an empty result comes from the refusal and not
    // from an empty scene.
    still.direction = Vec3(0);
    std::array<RaycastHit, 4> hits;
    std::array<Collider*, 4> found;
    EXPECT_FALSE(physics.Raycast(still));
    EXPECT_EQ(physics.SphereCastNonAlloc(kAlongZ, -1, hits), 0);
    EXPECT_EQ(physics.SphereCastNonAlloc(kAlongZ, NAN, hits), 0);
    EXPECT_TRUE(physics.RaycastAll(kAlongZ, -1).empty());
    EXPECT_FALSE(physics.Raycast(kAlongZ, NAN));
    EXPECT_EQ(physics.OverlapSphereNonAlloc({0, 0, 5}, -2, found), 0);
    EXPECT_FALSE(physics.CheckSphere({NAN, 0, 0}, 1));
    // Seven bad queries precede this, covering direction, radius, reach and centre, and each has
    // to log at least one line.
    EXPECT_GE(world.log().Captured().size(), 7u);
    EXPECT_TRUE(world.log().CapturedContains("Physics.SphereCastNonAlloc"));
    // A zero-direction Ray built from the constructor stays zero and is refused the same way.
    EXPECT_EQ(Ray({0, 0, 0}, {0, 0, 0}).direction, Vec3(0));
}

// The sphere's front is at 10 - 1 - 2 = 7, nearer than the other two colliders, so the ray proves
// that its centre, radius and layer name were read. The bad values fall back and are logged: the
// box keeps size 1 on each axis, the negative radius becomes 0 and the unknown direction leaves Y.
TEST_F(PhysicsQueryTest, CollidersComeFromTemplatesWithTheirValues) {
    world.log().StartCapture();
    auto made = world.InstantiateJson(nlohmann::json::parse(R"({
        "name": "egg", "layer": "Egg", "position": [0, 0, 10],
        "components": [
            {"type": "SphereCollider", "center": [0, 0, -1], "radius": 2},
            {"type": "BoxCollider", "size": [1, "wide", 1]},
            {"type": "CapsuleCollider", "radius": -3, "direction": "Q"}
        ]})"));
    ASSERT_NE(made, nullptr);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(kAlongZ, hit, 100, eggMask));
    EXPECT_NEAR(hit.distance, 7, 1e-5f);
    auto* box = made->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), Vec3(1, 1, 1));
    auto* capsule = made->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->radius(), 0);
    EXPECT_EQ(capsule->direction(), CapsuleCollider::Direction::Y);
    EXPECT_TRUE(world.log().CapturedContains("size"));
    EXPECT_TRUE(world.log().CapturedContains("CapsuleCollider radius"));
    EXPECT_TRUE(world.log().CapturedContains("direction"));
}

}  // namespace
