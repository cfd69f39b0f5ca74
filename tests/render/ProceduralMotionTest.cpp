/*
 * Checks how an animator's state, its parameters and its rest pose combine into the pose PoseFor
 * returns for drawing. The fixture builds animators from JSON and starts their first state at a
 * chosen normalised time. Only the farm test steps the world; the others set two clocks by hand:
 * the state's time, which drives poses such as squat, and the seconds passed to PoseFor, which
 * drive bob, breathe and pulse. Where a state and a true bool both name a pose, a ranking of the
 * poses decides, not the source.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/motion/Animator.h"
#include "render/ProceduralMotion.h"

namespace {

using nlohmann::json;

class MotionTest : public ::testing::Test {
  protected:
    engine::World world{engine::WorldOptions::Quiet(HATCHERY_TEST_ASSET_DIR)};

    // An animator playing one state at normalised time t, from a template's values.
    engine::Animator& Animated(json values, float t = 0) {
        auto* o = world.CreateObject("animated");
        auto* a = o->AddComponent<engine::Animator>();
        a->Load(values);
        // Load must come first: the state to play is found in the layer it fills, and that layer
        // needs at least one state. Reading the name back lets callers call the state anything.
        a->Play(a->layer(0)->states[0].name, 0, t);
        return *a;
    }

    // One state, called "state" so that no word of it could hint at a motion, with that pose.
    engine::Animator& Playing(const char* pose, float t, bool loop = false) {
        // json::array keeps the states a list although there is only one; a bare brace list around
        // a single value may collapse into that value.
        return Animated(
            json{
                {"states", json::array({json{{"name", "state"}, {"pose", pose}, {"loop", loop}}})}},
            t);
    }

    // A walker: bool Walk bobs, float Speed sets the pace, and it breathes at rest.
    engine::Animator& Walker(const char* state) {
        return Animated(json{
            {"restPose", "breathe"},
            {"parameters",
             json::array(
                 {json{{"name", "Walk"}, {"type", "bool"}, {"pose", "bob"}},
                  json{{"name", "Speed"}, {"type", "float"}, {"default", 1}, {"pose", "pace"}}})},
            {"states", json::array({json{{"name", state}, {"loop", true}}})}});
    }

    // How far one value of the pose ranges over 60 samples a sixtieth of a second apart. Only the
    // clock argument changes; the state's own time stands still.
    static float Spread(engine::Animator& a, bool ui, float (*read)(const render::MotionPose&)) {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 60; ++i) {
            float v = read(render::PoseFor(a, i / 60.f, 0, ui));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return hi - lo;
    }

    // Compared exactly, so a pose that does nothing must return these very values, not something
    // close to them.
    static bool Still(const render::MotionPose& p) {
        return p.translate == engine::Vec3(0) && p.euler == engine::Vec3(0) &&
               p.scale == engine::Vec3(1) && p.alpha == 1.f;
    }
};

TEST_F(MotionTest, SquatDipsMostHalfwayAndNotAtTheEnds) {
    auto& a = Playing("squat", 0.5f);
    render::MotionPose mid = render::PoseFor(a, 0, 0, false);
    EXPECT_LT(mid.scale.y, 0.85f);
    EXPECT_GT(mid.scale.x, 1.05f);
    // Playing the state again at 0 rewinds it; the clock argument is 0 in both readings, so the
    // dip comes from the state's time alone.
    a.Play("state", 0, 0.f);
    EXPECT_NEAR(render::PoseFor(a, 0, 0, false).scale.y, 1.f, 1e-4f);
}

TEST_F(MotionTest, PeckBowsForwards) {
    auto& a = Playing("peck", 0.125f);
    EXPECT_GT(render::PoseFor(a, 0, 0, false).euler.x, 20.f);
}

TEST_F(MotionTest, ATrueBoolBobsOverTimeAndThePaceFloatQuickensIt) {
    auto& a = Walker("state");
    a.SetBool("Walk", true);
    EXPECT_GE(render::PoseFor(a, 0.3f, 0, false).translate.y, 0.f);
    EXPECT_GT(Spread(a, false, [](const render::MotionPose& p) { return p.translate.y; }), 0.04f);
    // With Speed 2 the same pose comes twice as soon.
    a.SetFloat("Speed", 2);
    // The pace multiplies the clock: 0.05 seconds at Speed 2 and 0.1 seconds at Speed 1 both come
    // to 0.1.
    float fast = render::PoseFor(a, 0.05f, 0, false).translate.y;
    a.SetFloat("Speed", 1);
    EXPECT_NEAR(fast, render::PoseFor(a, 0.1f, 0, false).translate.y, 1e-4f);
}

TEST_F(MotionTest, TheRestPoseShowsWhenNeitherStateNorBoolGivesOne) {
    auto& a = Walker("state");
    EXPECT_GT(Spread(a, false, [](const render::MotionPose& p) { return p.scale.y; }), 0.02f);
    EXPECT_EQ(render::PoseFor(a, 0.3f, 0, false).translate.y, 0.f);  // breathing, not bobbing
    // A state given as a bare name, with no pose, parameters or rest pose.
    auto& still = Animated(json{{"states", json::array({"Idle"})}});
    EXPECT_TRUE(Still(render::PoseFor(still, 0.3f, 0, true)));
}

// What a state is called no longer matters: only its pose does.
TEST_F(MotionTest, RenamingAStateKeepsItsMotion) {
    auto& named = Animated(json{{"states", json::array({json{{"name", "chicken_birth"}}})}}, 0.5f);
    EXPECT_TRUE(Still(render::PoseFor(named, 0, 0, false)));
    auto& renamed =
        Animated(json{{"states", json::array({json{{"name", "zz"}, {"pose", "squat"}}})}}, 0.5f);
    render::MotionPose squat = render::PoseFor(Playing("squat", 0.5f), 0, 0, false);
    EXPECT_EQ(render::PoseFor(renamed, 0, 0, false).scale, squat.scale);
    // Without this, two poses that both did nothing would pass the comparison above.
    EXPECT_LT(squat.scale.y, 0.85f);
}

struct Precedence {
    const char* statePose;
    const char* boolPose;
    const char* expected;  // the pose drawn alone gives the same result
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class MotionPrecedenceTest : public MotionTest, public ::testing::WithParamInterface<Precedence> {};

TEST_P(MotionPrecedenceTest, TheHigherOfStateAndTrueBoolShows) {
    const Precedence& c = GetParam();
    auto& a = Animated(
        json{{"parameters",
              json::array({json{{"name", "Flag"}, {"type", "bool"}, {"pose", c.boolPose}}})},
             {"states", json::array({json{{"name", "state"}, {"pose", c.statePose}}})}},
        0.4f);
    a.SetBool("Flag", true);
    render::MotionPose both = render::PoseFor(a, 0.3f, 0, false);
    render::MotionPose alone = render::PoseFor(Playing(c.expected, 0.4f), 0.3f, 0, false);
    EXPECT_EQ(both.translate, alone.translate);
    EXPECT_EQ(both.euler, alone.euler);
    EXPECT_EQ(both.scale, alone.scale);
    EXPECT_EQ(both.alpha, alone.alpha);
    // With the bool off the state's pose must come back even where it had lost, as drift does to
    // bend.
    a.SetBool("Flag", false);
    render::MotionPose state = render::PoseFor(a, 0.3f, 0, false);
    render::MotionPose stateAlone = render::PoseFor(Playing(c.statePose, 0.4f), 0.3f, 0, false);
    EXPECT_EQ(state.scale, stateAlone.scale);
    EXPECT_EQ(state.euler, stateAlone.euler);
}

// The state wins with shrink, squat and pop, the bool with bend over drift and pulse over breathe,
// so neither source can simply be preferred.
INSTANTIATE_TEST_SUITE_P(Pairs, MotionPrecedenceTest,
                         ::testing::Values(Precedence{"shrink", "bob", "shrink"},
                                           Precedence{"drift", "bend", "bend"},
                                           Precedence{"squat", "bob", "squat"},
                                           Precedence{"breathe", "pulse", "pulse"},
                                           Precedence{"pop", "pulse", "pop"}));

TEST_F(MotionTest, DriftRisesAndFadesOut) {
    auto& a = Playing("drift", 0.2f);
    render::MotionPose early = render::PoseFor(a, 0, 0, true);
    a.Play("state", 0, 1.f);
    render::MotionPose late = render::PoseFor(a, 0, 0, true);
    // At a fifth of the way the drift is still fully opaque; the fade comes later.
    EXPECT_EQ(early.alpha, 1.f);
    EXPECT_NEAR(late.alpha, 0.f, 1e-4f);
    EXPECT_GT(late.translate.y, early.translate.y);
}

TEST_F(MotionTest, ShrinkEndsAtNothing) {
    auto& a = Playing("shrink", 1.f);
    EXPECT_NEAR(render::PoseFor(a, 0, 0, false).scale.x, 0.f, 1e-4f);
    a.Play("state", 0, 0.f);
    EXPECT_NEAR(render::PoseFor(a, 0, 0, false).scale.x, 1.f, 1e-4f);
}

TEST_F(MotionTest, PulseOnAFlagOfAnInterfaceElement) {
    auto& a = Animated(json{
        {"parameters", json::array({json{{"name", "Show"}, {"type", "bool"}, {"pose", "pulse"}}})},
        {"states", json::array({json{{"name", "state"}, {"loop", true}}})}});
    EXPECT_TRUE(Still(render::PoseFor(a, 0.1f, 0, true)));
    a.SetBool("Show", true);
    EXPECT_GT(Spread(a, true, [](const render::MotionPose& p) { return p.scale.x; }), 0.08f);
}

TEST_F(MotionTest, NoPoseLeavesTheObjectAlone) {
    auto& a = Playing("none", 0.4f);
    render::MotionPose p = render::PoseFor(a, 3, 0.5f, true);
    EXPECT_TRUE(Still(p));
    EXPECT_EQ(render::PoseMatrix(p), engine::Mat4(1));
}

// The farm's bin: nothing to see while hidden, full size once shown, and gone again after.
TEST_F(MotionTest, TheFarmsBinStaysHiddenUntilShown) {
    engine::GameObject* farm = world.Instantiate("scene/Farm");
    ASSERT_NE(farm, nullptr);
    engine::GameObject* bin = farm->Find("SceneMgr/Trash");
    ASSERT_NE(bin, nullptr);
    auto* a = bin->GetComponent<engine::Animator>();
    ASSERT_NE(a, nullptr);
    // Steps the world at 60 frames a second and returns the largest width drawn on the way. Some
    // calls below ignore the result and only let time pass.
    auto largest = [&](float seconds) {
        float most = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world.Frame(1 / 60.f);
            most = std::max(most, render::PoseFor(*a, i / 60.f, 0, false).scale.x);
        }
        return most;
    };
    // 2.5 seconds are 150 frames, and a single frame with some width would break this.
    EXPECT_EQ(largest(2.5f), 0.f);
    a->Play("TrashAppear");
    largest(0.5f);
    // Nothing here plays TrashShow: the animator moves on to it from TrashAppear within half a
    // second, as it later goes from TrashDisappear to TrashHide.
    EXPECT_TRUE(a->IsInState("TrashShow"));
    EXPECT_EQ(render::PoseFor(*a, 0, 0, false).scale, engine::Vec3(1));
    a->Play("TrashDisappear");
    largest(0.4f);
    EXPECT_TRUE(a->IsInState("TrashHide"));
    EXPECT_EQ(largest(2.5f), 0.f);
}

}  // namespace
