/*
 * Steps small worlds frame by frame and checks how bodies push, move, fall and turn. Most tests
 * build bodies through the fixture's Body helper, call world.Frame and then read position and
 * velocity. Values that must not change at all are compared exactly, while integrated ones get a
 * tolerance. Damping is set to 0 wherever a speed has to last, so that distance is simply speed
 * times time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kFrame = 1 / 60.f;
// Frozen y position, frozen x and z rotation: how the farm's walkers stand.
constexpr int kUpright = RigidbodyConstraints::FreezePositionY |
                         RigidbodyConstraints::FreezeRotationX |
                         RigidbodyConstraints::FreezeRotationZ;

class RigidbodyTest : public ::testing::Test {
  protected:
    World world{WorldOptions::Quiet()};
    // Uses world in its initializer, so it has to be declared after it.
    int chicken = world.layers().Define("Chicken");

    // A negative layer stands for Chicken. Two bodies of the default radius overlap when their
    // centres are less than 1 apart, and by default they stand upright on the same layer, so they
    // push each other.
    Rigidbody* Body(const Vec3& at, int constraints = kUpright, int layer = -1,
                    float radius = 0.5f) {
        GameObject* o = world.CreateObject("body");
        o->SetLayer(layer < 0 ? chicken : layer);
        o->transform().SetPosition(at);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetConstraints(constraints);
        return rb;
    }
    static Vec3 Pos(Rigidbody* rb) { return rb->transform().position(); }
    // Squared length, so limits are squared speeds: 1e-4 means a speed of 0.01.
    static float Sq(const Vec3& v) { return glm::dot(v, v); }
};

TEST_F(RigidbodyTest, OverlappingBodiesArePushedApartAndMoveWhilePushed) {
    Rigidbody* a = Body({0, 0, 0});
    Rigidbody* b = Body({0.6f, 0, 0.1f});
    world.Frame(kFrame);
    // Both have a velocity the walkers can see (their "walk on the spot" threshold is 0.02).
    EXPECT_GT(Sq(a->velocity()), 0.02f);
    EXPECT_GT(Sq(b->velocity()), 0.02f);
    // The centres start about 0.61 apart against a radius sum of 1, so the bodies must separate
    // along the line between them, a to the left and b to the right.
    EXPECT_LT(a->velocity().x, 0);
    EXPECT_GT(b->velocity().x, 0);
    EXPECT_LT(Pos(a).x, 0);
    EXPECT_GT(Pos(b).x, 0.6f);
    for (int i = 0; i < 120; ++i) world.Frame(kFrame);
    EXPECT_GT(glm::distance(Pos(a), Pos(b)), 0.99f);
    // Apart, they come to rest instead of drifting away.
    EXPECT_LT(Sq(a->velocity()), 1e-4f);
    // The upper limit catches a push that goes on after contact has ended.
    EXPECT_LT(glm::distance(Pos(a), Pos(b)), 1.2f);
    EXPECT_EQ(Pos(a).y, 0);
    EXPECT_EQ(Pos(b).y, 0);
}

// The axis is the index into a Vec3 that matches the flag, 0 for x to 2 for z.
struct FreezeCase {
    const char* name;
    int flags;
    int axis;
};

TEST_F(RigidbodyTest, PushesNeverMoveAFrozenAxis) {
    const FreezeCase cases[] = {
        {"x", RigidbodyConstraints::FreezePositionX, 0},
        {"y", RigidbodyConstraints::FreezePositionY, 1},
        {"z", RigidbodyConstraints::FreezePositionZ, 2},
    };
    for (const FreezeCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        // A new world for each case, so bodies from the previous one cannot push these.
        World w(WorldOptions::Quiet());
        auto make = [&](Vec3 at) {
            GameObject* o = w.CreateObject("body");
            o->transform().SetPosition(at);
            o->AddComponent<SphereCollider>()->SetRadius(0.5f);
            auto* rb = o->AddComponent<Rigidbody>();
            rb->SetConstraints(fc.flags);
            return rb;
        };
        // Offset along every axis, so an unconstrained push would move all three.
        Rigidbody* a = make({0, 0, 0});
        Rigidbody* b = make({0.3f, 0.3f, 0.3f});
        for (int i = 0; i < 60; ++i) w.Frame(kFrame);
        EXPECT_EQ(Pos(a)[fc.axis], 0);
        EXPECT_EQ(Pos(b)[fc.axis], 0.3f);
        EXPECT_EQ(a->velocity()[fc.axis], 0);
        // The start distance is about 0.52. The frozen axis keeps its gap of 0.3, so the other two
        // have to supply the rest of the separation.
        EXPECT_GT(glm::distance(Pos(a), Pos(b)), 0.9f);
    }
}

TEST_F(RigidbodyTest, OnlyBodiesOnTheSameLayerWithLiveCollidersPush) {
    Rigidbody* a = Body({0, 0, 0});
    // Overlaps a by 0.5 but is on layer 0, so the layer alone keeps them from pushing.
    Rigidbody* other = Body({0.5f, 0, 0}, kUpright, 0);
    world.Frame(kFrame);
    EXPECT_EQ(a->velocity(), Vec3(0));
    EXPECT_EQ(other->velocity(), Vec3(0));

    Rigidbody* b = Body({0.5f, 0, 0});
    // Now the layer matches and only the disabled collider prevents a push. The last part swaps
    // this round, with the collider on and the body disabled.
    b->gameObject()->GetComponent<Collider>()->SetEnabled(false);
    world.Frame(kFrame);
    EXPECT_EQ(a->velocity(), Vec3(0));
    EXPECT_EQ(Pos(b), Vec3(0.5f, 0, 0));

    b->gameObject()->GetComponent<Collider>()->SetEnabled(true);
    b->SetEnabled(false);
    world.Frame(kFrame);
    EXPECT_EQ(a->velocity(), Vec3(0));
}

TEST_F(RigidbodyTest, KinematicBodiesStayAndPushTheOtherAlone) {
    Rigidbody* wall = Body({0, 0, 0});
    wall->SetIsKinematic(true);
    // The wall's own velocity must neither move it nor be added to the speed of the body it
    // pushes.
    wall->SetVelocity({3, 0, 0});
    Rigidbody* b = Body({0.8f, 0, 0});
    world.Frame(kFrame);
    EXPECT_EQ(Pos(wall), Vec3(0));
    // Overlap 0.2: the whole separating speed goes to the free body.
    EXPECT_NEAR(b->velocity().x, 0.2f * Physics::kPushRate, 1e-5f);
}

TEST_F(RigidbodyTest, VelocityMovesTheBodyUnlessKinematicOrFrozen) {
    // The two bodies share a layer but stand 10 apart, so no push disturbs the distances.
    Rigidbody* free = Body({0, 0, 0}, RigidbodyConstraints::FreezePositionY, 0);
    free->SetDamping(0);
    free->SetVelocity({1, 2, -3});
    Rigidbody* kinematic = Body({10, 0, 0}, RigidbodyConstraints::None, 0);
    kinematic->SetIsKinematic(true);
    kinematic->SetVelocity({1, 1, 1});
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    // Sixty frames of 1/60 s make one second, so a speed of 1 covers 1 and a speed of -3 covers
    // -3. The frozen y loses its speed of 2 as well as its motion.
    EXPECT_NEAR(Pos(free).x, 1, 1e-4f);
    EXPECT_EQ(Pos(free).y, 0);
    EXPECT_NEAR(Pos(free).z, -3, 1e-4f);
    EXPECT_EQ(free->velocity().y, 0);
    EXPECT_EQ(Pos(kinematic), Vec3(10, 0, 0));

    // Paused time moves nothing.
    world.time().SetTimeScale(0);
    world.Frame(kFrame);
    EXPECT_NEAR(Pos(free).x, 1, 1e-4f);
}

TEST_F(RigidbodyTest, GravityPullsOnlyWhenAskedFor) {
    Rigidbody* rb = Body({0, 10, 0}, RigidbodyConstraints::None, 0);
    rb->SetDamping(0);
    world.Frame(kFrame);
    EXPECT_EQ(Pos(rb).y, 10);
    rb->SetUseGravity(true);
    // One long frame of half a second, so the speed gained is half of kGravity.
    world.Frame(0.5f);
    EXPECT_NEAR(rb->velocity().y, Physics::kGravity * 0.5f, 1e-5f);
    EXPECT_LT(Pos(rb).y, 10);
}

TEST_F(RigidbodyTest, MovePositionLandsAtTheFramesPhysicsStepKeepingFrozenAxes) {
    Rigidbody* rb = Body({0, 0.7f, 0});
    // Only requests the move; the position is unchanged until the frame runs. The requested y of 5
    // is then dropped, because y is frozen at 0.7.
    rb->MovePosition({2, 5, 3});
    EXPECT_EQ(Pos(rb), Vec3(0, 0.7f, 0));
    world.Frame(kFrame);
    EXPECT_EQ(Pos(rb), Vec3(2, 0.7f, 3));
    // A move carries no velocity of its own.
    EXPECT_EQ(rb->velocity(), Vec3(0));
}

TEST_F(RigidbodyTest, AngularVelocityTurnsAboutFreeAxesOnly) {
    Rigidbody* rb = Body({0, 0, 0});
    rb->SetDamping(0);
    // 90 degrees a second about y, and a tilt about x that the constraints stop.
    rb->SetAngularVelocity({1, glm::radians(90.f), 0});
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    Vec3 euler = rb->transform().eulerAngles();
    // A quarter turn per second for one second gives 90 degrees. The x part is cleared from the
    // angular velocity too, not merely left unapplied.
    EXPECT_NEAR(euler.y, 90, 1e-2f);
    EXPECT_NEAR(euler.x, 0, 1e-3f);
    EXPECT_EQ(rb->angularVelocity().x, 0);
}

TEST_F(RigidbodyTest, LoadsItsValuesFromATemplate) {
    world.log().StartCapture();
    GameObject* o = world.InstantiateJson(nlohmann::json::parse(R"({
        "components": [{"type": "Rigidbody", "constraints": 84, "useGravity": false,
                        "isKinematic": "yes", "velocity": [1, 0, 0]}]})"));
    ASSERT_NE(o, nullptr);
    auto* rb = o->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    // A string is no boolean, so "yes" is reported by its key and the body stays non-kinematic,
    // while the other values in the template still load.
    EXPECT_EQ(rb->constraints(), kUpright);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
    EXPECT_TRUE(world.log().CapturedContains("isKinematic"));
    // Bit 10 belongs to no known flag, so it is stripped and reported. The result is 0, not the 84
    // that was set before.
    rb->SetConstraints(1 << 10);
    EXPECT_EQ(rb->constraints(), 0);
    EXPECT_TRUE(world.log().CapturedContains("unknown flags"));
}

}  // namespace
