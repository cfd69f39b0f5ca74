/*
 * Drives a NavAgent through simulated frames and checks how it moves and turns its object. Each
 * test gets a fresh world holding one walker at the origin, sets the agent up, gives it a
 * destination and then steps the world, since walking and turning happen only as frames pass.
 * Results are read from both sides: the transform shows what the object did, the agent's path,
 * velocity and remaining distance show what it believes. Arrival is compared exactly, positions in
 * mid-walk with a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/motion/NavAgent.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class NavAgentTest : public ::testing::Test {
  protected:
    NavAgentTest() {
        // Capturing starts before the agent exists, so lines logged at any point of a test can be
        // searched afterwards.
        world.log().StartCapture();
        object = world.CreateObject("walker");
        agent = object->AddComponent<NavAgent>();
    }

    void Run(float seconds) {
        // Rounds because 1/60 has no exact float value: 0.5 / kFrame may land just below 30, and a
        // plain cast would then drop a frame.
        for (int frames = static_cast<int>(std::round(seconds / kFrame)); frames > 0; --frames)
            world.Frame(kFrame);
    }

    float Yaw() const { return object->transform().eulerAngles().y; }

    World world{WorldOptions::Quiet()};
    GameObject* object;
    NavAgent* agent;
};

struct WalkCase {
    const char* name;
    Vec3 start, target;
    float speed;
};

class NavAgentWalkTest : public NavAgentTest, public ::testing::WithParamInterface<WalkCase> {};

// Steps frame by frame and counts them, so arrival time is known only to a whole frame.
// fiveSeconds covers 5 units at 1 unit/s, about 300 frames; slowWalk needs 3 / 0.65 = 4.615 s,
// which is 276.9 frames and so ends on the 277th.
TEST_P(NavAgentWalkTest, ArrivesExactlyInDistanceOverSpeedSecondsWithoutOvershoot) {
    const WalkCase c = GetParam();
    object->transform().SetPosition(c.start);
    agent->SetSpeed(c.speed);
    ASSERT_TRUE(agent->SetDestination(c.target));
    const float distance = glm::length(c.target - c.start);
    const float expected = distance / c.speed;

    int frames = 0;
    float lastRemaining = agent->remainingDistance();
    EXPECT_NEAR(lastRemaining, distance, 1e-5f);
    // The frame cap turns a walk that never ends into a failed check instead of a hung test run.
    while (agent->hasPath() && frames < 100000) {
        world.Frame(kFrame);
        ++frames;
        // Never past the target: the distance walked never exceeds the distance to walk.
        EXPECT_LE(glm::length(object->transform().position() - c.start), distance + 1e-4f);
        // Equal is allowed, but the remaining distance may not grow from one frame to the next.
        EXPECT_LE(agent->remainingDistance(), lastRemaining);
        lastRemaining = agent->remainingDistance();
    }
    // The last step is usually a partial one, so arrival may be up to one frame late.
    // lessThanOneFrameAway needs 0.003 s yet takes a full frame of 0.017 s.
    EXPECT_NEAR(frames * kFrame, expected, kFrame * 1.01f);
    EXPECT_GE(frames * kFrame, expected - 1e-4f);
    // Compared without a tolerance: the final step has to land on the target itself, not on a sum
    // of steps that comes close to it.
    EXPECT_EQ(object->transform().position(), c.target);
    EXPECT_EQ(agent->remainingDistance(), 0.f);

    // One frame more shows that arrival is a resting state and that no velocity is left over from
    // the last step.
    world.Frame(kFrame);
    EXPECT_EQ(object->transform().position(), c.target) << "an arrived agent stays put";
    EXPECT_EQ(agent->velocity(), Vec3(0));
}

INSTANTIATE_TEST_SUITE_P(
    Walks, NavAgentWalkTest,
    ::testing::Values(WalkCase{"fiveSeconds", {0, 0, 0}, {3, 0, 4}, 1.f},
                      WalkCase{"slowWalk", {1, 0, 1}, {1, 0, -2}, 0.65f},
                      WalkCase{"farFromTheOrigin", {9.95f, 0, -32.7f}, {11.76f, 0, -32.8f}, 1.3f},
                      WalkCase{"lessThanOneFrameAway", {0, 0, 0}, {0.01f, 0, 0}, 3.5f},
                      WalkCase{"downToTheFloor", {0, 0.5f, 0}, {2, 0, 0}, 2.f}),
    [](const auto& info) { return std::string(info.param.name); });

// Half a second at 2 units/s is 1 unit. The tight tolerance on z also means that an agent with
// untouched acceleration walks at full speed from its first frame.
TEST_F(NavAgentTest, VelocityPointsAtTheTargetAtSpeedWhileWalking) {
    agent->SetSpeed(2);
    agent->SetDestination({0, 0, -10});
    Run(0.5f);
    EXPECT_NEAR(agent->velocity().x, 0, 1e-4f);
    EXPECT_NEAR(agent->velocity().z, -2, 1e-3f);
    EXPECT_NEAR(object->transform().position().z, -1, 1e-3f);
}

struct FacingCase {
    const char* name;
    Vec3 target;
    float yaw;
};

class NavAgentFacingTest : public NavAgentTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(NavAgentFacingTest, FacesItsWayAboutYOnly) {
    // At a million degrees per second one frame allows over 16000 degrees, so the whole turn fits
    // into the single frame below.
    agent->SetAngularSpeed(1e6f);
    // Yaw 200 is none of the expected headings, so no case can pass without a turn.
    object->transform().SetEulerAngles({0, 200, 0});
    agent->SetDestination(GetParam().target * 10.f);
    world.Frame(kFrame);
    const Vec3 e = object->transform().eulerAngles();
    // Compares by angle difference because 359.99 and 0 are nearly the same heading but far apart
    // as numbers.
    EXPECT_NEAR(DeltaAngle(e.y, GetParam().yaw), 0, 1e-2f);
    EXPECT_NEAR(DeltaAngle(e.x, 0), 0, 1e-3f);
    EXPECT_NEAR(DeltaAngle(e.z, 0), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Directions, NavAgentFacingTest,
                         ::testing::Values(FacingCase{"plusX", {1, 0, 0}, 90},
                                           FacingCase{"minusX", {-1, 0, 0}, 270},
                                           FacingCase{"plusZ", {0, 0, 1}, 0},
                                           FacingCase{"minusZ", {0, 0, -1}, 180},
                                           FacingCase{"diagonal", {1, 0, 1}, 45},
                                           // a slope does not tip the walker forwards
                                           FacingCase{"downhill", {1, -1, 0}, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

// 120 degrees per second for half a second is 60 degrees, taking yaw from 0 back to 300. The next
// half second could turn 60 more but only 30 are left, so it must stop at 270. The low speed keeps
// the agent walking throughout: 0.15 of 100 units in 1.5 s.
TEST_F(NavAgentTest, TurnsAtAngularSpeedTheShortWayRound) {
    agent->SetAngularSpeed(120);
    agent->SetSpeed(0.1f);
    agent->SetDestination({-100, 0, 0});  // 270: a quarter turn anticlockwise from 0
    Run(0.5f);
    EXPECT_NEAR(Yaw(), 300, 0.5f);
    Run(0.5f);
    EXPECT_NEAR(Yaw(), 270, 1e-2f);
    Run(0.5f);
    EXPECT_NEAR(Yaw(), 270, 1e-2f) << "no swinging past the heading";
}

// Disabling drops the path but leaves the destination readable, so destination() alone does not
// tell whether the agent is walking. Going on takes a new SetDestination after enabling.
TEST_F(NavAgentTest, DisabledAgentStandsStillAndForgetsItsWalk) {
    agent->SetDestination({5, 0, 0});
    Run(0.5f);
    const Vec3 stoppedAt = object->transform().position();
    agent->SetEnabled(false);
    Run(1);
    EXPECT_EQ(object->transform().position(), stoppedAt);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->destination(), Vec3(5, 0, 0));

    agent->SetEnabled(true);
    Run(1);
    EXPECT_EQ(object->transform().position(), stoppedAt) << "enabling does not resume the walk";
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    Run(2);
    EXPECT_EQ(object->transform().position(), Vec3(5, 0, 0));
}

// Two different refusals: a disabled agent, and an enabled one given a NaN coordinate. Neither may
// leave a path behind, which the second of frames at the end would reveal.
TEST_F(NavAgentTest, SetDestinationOnADisabledAgentIsRefusedWithALogLine) {
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
    EXPECT_TRUE(world.log().CapturedContains("not active and enabled"));
    agent->SetEnabled(true);
    EXPECT_FALSE(agent->SetDestination({NAN, 0, 0}));
    Run(1);
    EXPECT_EQ(object->transform().position(), Vec3(0));
}

TEST_F(NavAgentTest, InactiveObjectDoesNotWalk) {
    agent->SetDestination({5, 0, 0});
    object->SetActive(false);
    Run(1);
    EXPECT_EQ(object->transform().position(), Vec3(0));
}

// Stopping is a pause, unlike disabling: the path and the remaining 1.5 units survive while
// velocity reads zero. After release, 1.6 s at 1 unit/s covers those 1.5 units with a few frames
// to spare.
TEST_F(NavAgentTest, StoppedAgentKeepsItsPathAndGoesOnWhenReleased) {
    agent->SetSpeed(1);
    agent->SetDestination({0, 0, 2});
    Run(0.5f);
    agent->SetIsStopped(true);
    const Vec3 heldAt = object->transform().position();
    Run(1);
    EXPECT_EQ(object->transform().position(), heldAt);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vec3(0));
    EXPECT_NEAR(agent->remainingDistance(), 1.5f, 1e-3f);

    agent->SetIsStopped(false);
    Run(1.6f);
    EXPECT_EQ(object->transform().position(), Vec3(0, 0, 2));
}

// The agent walks on internally while the transform stays put: after 1 s nextPosition is at x 1
// and the object still at 0. A game that moves the object itself reads nextPosition and velocity.
TEST_F(NavAgentTest, WithoutUpdatePositionTheTransformIsLeftToTheGame) {
    agent->SetUpdatePosition(false);
    agent->SetUpdateRotation(false);
    agent->SetSpeed(1);
    agent->SetDestination({2, 0, 0});
    Run(1);
    EXPECT_EQ(object->transform().position(), Vec3(0));
    EXPECT_NEAR(Yaw(), 0, 1e-4f);
    EXPECT_NEAR(agent->nextPosition().x, 1, 1e-3f);
    EXPECT_NEAR(agent->velocity().x, 1, 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), 1, 1e-3f);

    // Handing the position back puts the object where the agent has got to.
    agent->SetUpdatePosition(true);
    // Read before any frame has run, so SetUpdatePosition itself has to write the transform.
    EXPECT_NEAR(object->transform().position().x, 1, 1e-3f);
    Run(1.1f);
    EXPECT_EQ(object->transform().position(), Vec3(2, 0, 0));
}

// The walk starts afresh from the transform, not from a position the agent remembers. From (3.5,
// 0, 1) the target is 0.5 and 1 away along the axes, 1.118 units in all, which 1.2 s at speed 1
// covers.
TEST_F(NavAgentTest, WalksOnFromWhereverTheTransformWasMoved) {
    agent->SetSpeed(1);
    agent->SetDestination({4, 0, 0});
    Run(0.5f);
    object->transform().SetPosition({3.5f, 0, 1});  // carried off by a tween or the game
    EXPECT_NEAR(agent->remainingDistance(), std::sqrt(0.25f + 1.f), 1e-4f);
    Run(1.2f);
    EXPECT_EQ(object->transform().position(), Vec3(4, 0, 0));
}

// Stops at 3 - 0.5 = 2.5. From there the second target is only 0.3 away, inside the stopping
// distance, so the agent neither moves nor keeps a path.
TEST_F(NavAgentTest, StoppingDistanceEndsTheWalkThatFarShort) {
    agent->SetStoppingDistance(0.5f);
    agent->SetSpeed(1);
    agent->SetDestination({0, 0, 3});
    Run(3);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(object->transform().position().z, 2.5f, 1e-5f);

    agent->SetDestination({0, 0, 2.8f});  // already close enough
    Run(0.5f);
    EXPECT_NEAR(object->transform().position().z, 2.5f, 1e-5f);
    EXPECT_FALSE(agent->hasPath());
}

// Gaining 2 units/s every second gives 0.5 after 0.25 s. One frame adds 0.033, more than the
// tolerance, so a missed frame would show. After 1.25 s the ramp alone would give 2.5, but speed
// caps it at 1.
TEST_F(NavAgentTest, AccelerationRampsUpToSpeed) {
    agent->SetAcceleration(2);
    agent->SetSpeed(1);
    agent->SetDestination({0, 0, 100});
    Run(0.25f);
    EXPECT_NEAR(glm::length(agent->velocity()), 0.5f, 0.02f);
    Run(1);
    EXPECT_NEAR(glm::length(agent->velocity()), 1, 1e-4f);
}

// The new position is visible without a frame. The frames afterwards show that the old destination
// no longer pulls the object away.
TEST_F(NavAgentTest, WarpMovesAtOnceAndDropsThePath) {
    agent->SetDestination({5, 0, 5});
    EXPECT_TRUE(agent->Warp({-1, 0, 2}));
    EXPECT_EQ(object->transform().position(), Vec3(-1, 0, 2));
    EXPECT_FALSE(agent->hasPath());
    Run(0.5f);
    EXPECT_EQ(object->transform().position(), Vec3(-1, 0, 2));
}

// A value of the wrong type is logged and leaves angularSpeed at 120, a negative stopping distance
// is logged and becomes 0, and a key that is absent, updatePosition, stays true. The bad values do
// not stop the object from being built.
TEST_F(NavAgentTest, TemplateValuesAndBadOnes) {
    auto* built = world.InstantiateJson(nlohmann::json::parse(R"({
        "name": "w", "components": [ {"type": "NavAgent", "speed": 0.65, "angularSpeed": "fast",
                                      "updateRotation": false, "stoppingDistance": -1} ] })"));
    ASSERT_NE(built, nullptr);
    auto* a = built->GetComponent<NavAgent>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed(), 0.65f);
    EXPECT_FLOAT_EQ(a->angularSpeed(), 120.f);
    EXPECT_FALSE(a->updateRotation());
    EXPECT_TRUE(a->updatePosition());
    EXPECT_EQ(a->stoppingDistance(), 0.f);
    EXPECT_TRUE(world.log().CapturedContains("angularSpeed"));
    EXPECT_TRUE(world.log().CapturedContains("stoppingDistance"));
}

}  // namespace
