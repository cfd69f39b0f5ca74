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

    // An animator with one state of that name (and a bool Walk) playing at normalised time t.
    engine::Animator& Playing(const std::string& state, float t, bool loop = false) {
        auto* o = world.CreateObject("animated");
        auto* a = o->AddComponent<engine::Animator>();
        a->Load(
            json{{"parameters", json::array({json{{"name", "Walk"}, {"type", "bool"}}})},
                 {"states", json::array({json{{"name", state}, {"length", 1}, {"loop", loop}}})}});
        a->Play(state, 0, t);
        return *a;
    }
};

TEST_F(MotionTest, LayingSquatsMostHalfwayAndNotAtTheEnds) {
    auto& a = Playing("chicken_birth", 0.5f);
    render::MotionPose mid = render::PoseFor(a, 0, 0, false);
    EXPECT_LT(mid.scale.y, 0.85f);
    EXPECT_GT(mid.scale.x, 1.05f);
    a.Play("chicken_birth", 0, 0.f);
    EXPECT_NEAR(render::PoseFor(a, 0, 0, false).scale.y, 1.f, 1e-4f);
}

TEST_F(MotionTest, PeckingBowsForwards) {
    auto& a = Playing("chicken_eat", 0.125f);
    EXPECT_GT(render::PoseFor(a, 0, 0, false).euler.x, 20.f);
}

TEST_F(MotionTest, WalkingBobsOverTimeAndRunsFasterWithSpeed) {
    auto& a = Playing("chicken_idle", 0, true);
    a.SetBool("Walk", true);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 60; ++i) {
        float y = render::PoseFor(a, i / 60.f, 0, false).translate.y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_GE(low, 0.f);
    EXPECT_GT(high - low, 0.04f);
    // With Speed 2 the same pose comes twice as soon.
    a.SetFloat("Speed", 2);
    float fast = render::PoseFor(a, 0.05f, 0, false).translate.y;
    a.SetFloat("Speed", 1);
    EXPECT_NEAR(fast, render::PoseFor(a, 0.1f, 0, false).translate.y, 1e-4f);
}

TEST_F(MotionTest, IdleCreaturesBreatheButInterfaceElementsStayStill) {
    auto& a = Playing("chicken_idle", 0, true);
    float lo = 2, hi = 0;
    for (int i = 0; i < 30; ++i) {
        float s = render::PoseFor(a, i / 20.f, 0, false).scale.y;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_GT(hi - lo, 0.02f);
    auto& ui = Playing("ProgressIdle", 0, true);
    EXPECT_EQ(render::PoseFor(ui, 0.3f, 0, true).scale, engine::Vec3(1));
}

TEST_F(MotionTest, FloatingLabelsRiseAndFadeOut) {
    auto& a = Playing("expPlay", 0.2f);
    render::MotionPose early = render::PoseFor(a, 0, 0, true);
    a.Play("expPlay", 0, 1.f);
    render::MotionPose late = render::PoseFor(a, 0, 0, true);
    EXPECT_EQ(early.alpha, 1.f);
    EXPECT_NEAR(late.alpha, 0.f, 1e-4f);
    EXPECT_GT(late.translate.y, early.translate.y);
}

TEST_F(MotionTest, DisappearingShrinksToNothing) {
    auto& a = Playing("TrashDisappear", 1.f);
    EXPECT_NEAR(render::PoseFor(a, 0, 0, false).scale.x, 0.f, 1e-4f);
    a.Play("TrashDisappear", 0, 0.f);
    EXPECT_NEAR(render::PoseFor(a, 0, 0, false).scale.x, 1.f, 1e-4f);
}

TEST_F(MotionTest, ABoolShowPulses) {
    auto& a = Playing("ProgressFull", 0, true);
    a.SetBool("Show", true);
    float lo = 2, hi = 0;
    for (int i = 0; i < 30; ++i) {
        float s = render::PoseFor(a, i / 30.f, 0, true).scale.x;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_GT(hi - lo, 0.08f);
}

TEST_F(MotionTest, StatesWithNoKnownWordLeaveTheObjectAlone) {
    auto& a = Playing("Spin", 0.4f);
    render::MotionPose p = render::PoseFor(a, 3, 0.5f, true);
    EXPECT_EQ(p.translate, engine::Vec3(0));
    EXPECT_EQ(p.euler, engine::Vec3(0));
    EXPECT_EQ(p.scale, engine::Vec3(1));
    EXPECT_EQ(p.alpha, 1.f);
    EXPECT_EQ(render::PoseMatrix(p), engine::Mat4(1));
}

}  // namespace
