/*
 * Runs the ready-made transform tweens on an object and checks where it lands and how it gets
 * there. The object starts under a moved and turned parent, so a tween that mixes up world and
 * local space misses its target; tests that need plain coordinates detach it first. End poses are
 * checked after counted frames, while paths, whole turns and shakes are recorded through OnUpdate
 * and judged from the samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;

namespace {

class TransformTweensTest : public tweentest::TweenFixture {
  protected:
    // Initialised after the base fixture's members, so world already exists here.
    GameObject* parent = world.CreateObject("parent");
    void SetUp() override {
        // Under a moved, turned parent, so world and local placements differ.
        parent->transform().SetPosition({10, 0, -5});
        parent->transform().SetEulerAngles({0, 90, 0});
        object->SetParent(parent, false);
    }
};

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// doubling: a dot of 0.866 gives 30, so 60 degrees. Taking abs makes q and -q count as the same
// rotation, and the clamp keeps rounding above 1 from turning acos into NaN.
float AngleBetween(const Quat& a, const Quat& b) {
    float d = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2 * std::acos(d));
}

TEST_F(TransformTweensTest, EachTweenEndsOnItsTarget) {
    struct Case {
        std::string name;
        std::function<Tween(Transform&)> start;
        std::function<bool(Transform&)> landed;
    };
    // World-space landings pass through the parent's turn and back, so they get a tolerance; local
    // positions and scale are compared exactly.
    auto near = [](const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-4f; };
    Quat turn = EulerToQuat({0, 45, 10});
    std::vector<Case> cases = {
        {"move",
         [](Transform& t) {
             return TweenMove(t, {1, 2, 3}, 0.5f);
         },
         [&](Transform& t) {
             return near(t.position(), {1, 2, 3});
         }},
        {"move local",
         [](Transform& t) {
             return TweenMoveLocal(t, {1, 2, 3}, 0.5f);
         },
         [&](Transform& t) { return t.localPosition() == Vec3(1, 2, 3); }},
        {"move x", [](Transform& t) { return TweenMoveX(t, 4, 0.5f); },
         [&](Transform& t) { return std::abs(t.position().x - 4) < 1e-4f; }},
        {"move y", [](Transform& t) { return TweenMoveY(t, -2, 0.5f); },
         [&](Transform& t) { return std::abs(t.position().y + 2) < 1e-4f; }},
        {"move z", [](Transform& t) { return TweenMoveZ(t, 6, 0.5f); },
         [&](Transform& t) { return std::abs(t.position().z - 6) < 1e-4f; }},
        {"move local x", [](Transform& t) { return TweenMoveLocalX(t, 4, 0.5f); },
         [&](Transform& t) { return t.localPosition().x == 4; }},
        {"move local y", [](Transform& t) { return TweenMoveLocalY(t, -2, 0.5f); },
         [&](Transform& t) { return t.localPosition().y == -2; }},
        {"move local z", [](Transform& t) { return TweenMoveLocalZ(t, 6, 0.5f); },
         [&](Transform& t) { return t.localPosition().z == 6; }},
        {"scale",
         [](Transform& t) {
             return TweenScale(t, {2, 3, 4}, 0.5f);
         },
         [&](Transform& t) { return t.localScale() == Vec3(2, 3, 4); }},
        {"rotate", [&](Transform& t) { return TweenRotate(t, turn, 0.5f); },
         [&](Transform& t) { return AngleBetween(t.rotation(), turn) < 0.01f; }},
        {"rotate euler", [](Transform& t) { return TweenRotate(t, Vec3(0, 45, 10), 0.5f); },
         [&](Transform& t) { return AngleBetween(t.rotation(), turn) < 0.01f; }},
        {"local rotate", [&](Transform& t) { return TweenLocalRotate(t, turn, 0.5f); },
         [&](Transform& t) { return AngleBetween(t.localRotation(), turn) < 0.01f; }},
        {"local rotate euler",
         [](Transform& t) { return TweenLocalRotate(t, Vec3(0, 45, 10), 0.5f); },
         [&](Transform& t) { return AngleBetween(t.localRotation(), turn) < 0.01f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this an earlier case could leave the object already on its target.
        transform.Reset();
        Tween t = c.start(transform);
        Frames(15);
        // Half of the 0.5 s has gone, so nothing may have landed yet; the other 15 frames finish
        // it.
        EXPECT_FALSE(c.landed(transform));
        EXPECT_EQ(FramesUntilDone(t), 15);
        EXPECT_TRUE(c.landed(transform));
    }
}

TEST_F(TransformTweensTest, OneAxisMovesLeaveTheOtherAxesFree) {
    object->SetParent(nullptr);
    transform.SetPosition({1, 8, 1});
    TweenMoveY(transform, 0, 0.8f);
    TweenMoveX(transform, 5, 0.4f);
    Frames(12);
    transform.Translate({0, 0, 2});  // someone else moves z meanwhile
    Frames(60);
    // z is 1 + 2 = 3. A tween that wrote whole positions would have pulled it back to 1.
    EXPECT_EQ(transform.position(), Vec3(5, 0, 3));
}

TEST_F(TransformTweensTest, RotateTakesTheShortWayRound) {
    object->SetParent(nullptr);
    transform.Reset();
    TweenLocalRotate(transform, Vec3(0, -140, 0), 0.5f).SetEase(Ease::Linear);
    Frames(15);
    // Half way to -140 is -70, read back as 290. Going the long way, up to 220, would read 110
    // here.
    EXPECT_NEAR(transform.localEulerAngles().y, 360 - 70, 0.01f);
}

TEST_F(TransformTweensTest, RotateByCountsWholeTurns) {
    // A wheel at 30 degrees spun on to three turns short of 45 degrees: passes 360 and 720.
    transform.SetLocalEulerAngles({0, 0, 30});
    // 30 + 1005 = 1035, which is 315 after two full turns, the same as -45.
    float by = -45 - 30 + 1080;
    std::vector<float> seen;
    Tween t = TweenLocalRotateBy(transform, {0, 0, by}, 3).SetEase(Ease::Linear).OnUpdate([&] {
        seen.push_back(transform.localEulerAngles().z);
    });
    FramesUntilDone(t);
    EXPECT_NEAR(transform.localEulerAngles().z, 315, 0.01f);
    EXPECT_NEAR(transform.localEulerAngles().x, 0, 0.01f);
    // Counting wraps past 360 shows the turns that a short-way tween would skip.
    int wraps = 0;
    // A step is about 1005 / 180 = 5.6 degrees, so a fall of more than 180 between samples can
    // come only from wrapping past 360.
    for (size_t i = 1; i < seen.size(); ++i)
        if (seen[i] < seen[i - 1] - 180) ++wraps;
    EXPECT_EQ(wraps, 2);
}

TEST_F(TransformTweensTest, ShakeSwingsWithinItsStrengthFadesAndReturnsExactly) {
    transform.SetLocalEulerAngles({0, 30, 0});
    Quat start = transform.localRotation();
    std::vector<float> angles;
    Tween t = TweenShakeRotation(transform, 0.8f, 10, 13, 90, true).OnUpdate([&] {
        angles.push_back(AngleBetween(transform.localRotation(), start));
    });
    EXPECT_EQ(FramesUntilDone(t), 48);
    EXPECT_LT(AngleBetween(transform.localRotation(), start), 1e-3f);
    float firstHalf = 0, secondHalf = 0, most = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        (i < angles.size() / 2 ? firstHalf : secondHalf) += angles[i];
        most = std::max(most, angles[i]);
    }
    // Every swing reaches 10 degrees on one axis at least; none passes 10 on any.
    EXPECT_GT(most, 9.f);
    // Three axes at 10 degrees each combine to about 10 * sqrt(3) = 17.3 degrees.
    EXPECT_LE(most, 10 * std::sqrt(3.f) + 0.01f);
    EXPECT_GT(firstHalf, 2 * secondHalf);

    // Without fading the late swings are as wide as the early ones.
    angles.clear();
    // The first shake has ended and put the rotation back, so start still serves as the reference
    // for this one.
    t = TweenShakeRotation(transform, 0.8f, Vec3(0, 0, 20), 10, 0, false).OnUpdate([&] {
        angles.push_back(AngleBetween(transform.localRotation(), start));
    });
    FramesUntilDone(t);
    // Sample 30 of about 48 is past half way. The offset needs more than 30 samples, which 0.8 s
    // at 60 Hz provides.
    float late = *std::max_element(angles.begin() + 30, angles.end());
    EXPECT_GT(late, 15.f);
    EXPECT_LE(late, 20.01f);
    EXPECT_LT(AngleBetween(transform.localRotation(), start), 1e-3f);
}

TEST_F(TransformTweensTest, PathPassesItsPointsInThreeDimensionsAndEndsOnTheLast) {
    object->SetParent(nullptr);
    transform.SetPosition({0, 0.3f, 0});
    // The first point repeats the start, as callers often write it.
    std::vector<Vec3> points{{0, 0.3f, 0}, {-2, 1.8f, 4}, {1, 0.3f, 6}};
    std::vector<Vec3> trail;
    Tween t = TweenPath(transform, points, 0.5f, 10).SetEase(Ease::Linear).OnUpdate([&] {
        trail.push_back(transform.position());
    });
    // Steps of 1 ms give a trail of about 500 samples, dense enough to find the points on it; the
    // cap stops the loop if the tween does not end.
    for (int i = 0; i < 500 && t.IsActive(); ++i) world.Frame(0.001f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(transform.position(), points.back());
    for (const Vec3& p : points) {
        float best = 1e9f;
        for (const Vec3& q : trail) best = std::min(best, glm::length(p - q));
        EXPECT_LT(best, 0.05f);
    }
    float highest = 0;
    for (const Vec3& q : trail) highest = std::max(highest, q.y);
    EXPECT_NEAR(highest, 1.8f, 0.15f);
    // Even speed: equal times cover about equal distances.
    float first = glm::length(trail[100] - trail[0]);
    float later = glm::length(trail[400] - trail[300]);
    EXPECT_NEAR(first, later, 0.1f * first);
}

TEST_F(TransformTweensTest, KillingByComponentLeavesTheObjectsOwnTweens) {
    struct Owner : Component {};
    auto* owner = object->AddComponent<Owner>();
    // This tween is bound to the component's lifetime and the move below to the object, so each
    // count must see just its own.
    float v = 0;
    Tweens::Of(world).To(
        &owner->lifetime(), [&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
    TweenMoveX(transform, 1, 1);
    EXPECT_EQ(TweenCount(*owner), 1);
    EXPECT_EQ(TweenCount(*object), 1);
    EXPECT_EQ(KillTweens(*owner), 1);
    EXPECT_EQ(TweenCount(*object), 1);
}

}  // namespace
