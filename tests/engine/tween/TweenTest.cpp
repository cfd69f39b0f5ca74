/*
 * Covers the life of a single tween: start, delay, loops, pause, completion, killing and the loss
 * of its target. Tests make a tween, advance the world frame by frame, and read both the tweened
 * variable and counters raised by callbacks, so a wrong landing frame and a repeated or missing
 * callback both show. Much of it tweens one float on the fixture through a getter and a setter;
 * other values are locals captured by reference, which must outlive the frames that play them. At
 * the fixed rate 0.5 s is 30 frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;
using tweentest::kFrame;

namespace {

class TweenTest : public tweentest::TweenFixture {
  protected:
    float value = 0;
    // Tweens the shared value through the two accessors. With the default null target the tween
    // belongs to no object, so counting or killing by object does not see it. Two of these running
    // together write the same float.
    Tween Value(float to, float duration, Lifetime* target = nullptr) {
        return tweens.To(
            target, [this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
};

TEST_F(TweenTest, EndsInTheFirstFrameWhoseTimePassesTheDurationExactlyOnTheEnd) {
    struct Case {
        float duration;
        int frame;
    } cases[] = {{0.5f, 30}, {0.25f, 15}, {1.f, 60}, {0.51f, 31}, {0.f, 1}};
    // The landing frame is the duration in frames rounded up, and at least 1: 0.51 s is 30.6
    // frames, so 31.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        transform.SetPosition({0, 0, 0});
        int completions = 0;
        Tween t =
            TweenMove(transform, {3, -1.5f, 7.25f}, c.duration).OnComplete([&] { ++completions; });
        // The zero-length case has no frame before its landing frame to look at.
        if (c.frame > 1) {
            Frames(c.frame - 1);
            EXPECT_TRUE(t.IsActive());
            EXPECT_NE(transform.position(), Vec3(3, -1.5f, 7.25f));
            EXPECT_EQ(completions, 0);
        }
        Frames(1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(transform.position(), Vec3(3, -1.5f, 7.25f));
        EXPECT_EQ(completions, 1);
        Frames(10);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween t = Value(10, 1);
    Frames(30);  // half way
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75 of the way to 10.
    EXPECT_NEAR(value, 7.5f, 1e-3f);
    // The first tween is stopped and the value put back, or the next would start from 7.5 and the
    // two would fight over it.
    t.Kill();
    value = 0;
    Value(10, 1).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(value, 5.f, 1e-3f);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameCountsItsTimeFromThere) {
    // Made in a component's update: the time since then decides the landing frame.
    struct Starter : Component {
        Tween tween;
        int64_t madeAt = -1;
        void Update() override {
            // Update runs again on later frames; a handle with a core means the tween was already
            // made, so it is created once, on frame 1.
            if (tween.Core()) return;
            madeAt = world().time().frameCount();
            tween = TweenMoveX(transform(), 1, 0.5f);
        }
    };
    auto* starter = object->AddComponent<Starter>();
    Frames(3);
    ASSERT_EQ(starter->madeAt, 1);
    int more = FramesUntilDone(starter->tween);
    EXPECT_EQ(world.time().frameCount() - starter->madeAt, 30);
    EXPECT_GT(more, 0);
    EXPECT_EQ(transform.position().x, 1.f);
}

TEST_F(TweenTest, KilledBeforeItsEndItNeverCompletes) {
    int completions = 0, updates = 0;
    Tween t = Value(1, 0.5f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
    Frames(10);
    t.Kill();
    float where = value;
    EXPECT_GT(where, 0.f);
    EXPECT_LT(where, 1.f);
    EXPECT_FALSE(t.IsActive());
    Frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(value, where);
}

TEST_F(TweenTest, CompleteAndKillWithCompleteJumpToTheEnd) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        value = 0;
        int completions = 0;
        Tween t = Value(4, 1).OnComplete([&] { ++completions; });
        if (way == 2) t.SetDelay(5);  // still waiting: jumps all the same
        Frames(5);
        if (way == 1)
            t.Kill(true);
        else
            t.Complete();
        EXPECT_EQ(value, 4.f);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
        t.Complete();  // a second time does nothing
        Frames(90);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, YoyoLoopsAlternateAndAnEvenCountEndsWhereItStarted) {
    value = 2;
    int steps = 0, completions = 0;
    Tween t = Value(5, 0.4f)
                  .SetEase(Ease::Linear)
                  .SetLoops(10, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completions; });
    Frames(24);  // one loop: up
    EXPECT_NEAR(value, 5.f, 1e-4f);
    Frames(12);  // half way back
    EXPECT_NEAR(value, 3.5f, 1e-3f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_GT(FramesUntilDone(t), 0);
    EXPECT_EQ(value, 2.f);
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(completions, 1);
    // Ten loops of 0.4 s are 4 s, so 240 frames, with no time lost at the turns.
    EXPECT_EQ(world.time().frameCount(), 240);
}

TEST_F(TweenTest, RestartLoopsBeginAgainFromTheStart) {
    int steps = 0;
    Tween t = Value(1, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&] { ++steps; });
    Frames(45);  // one and a half loops
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(steps, 1);
    FramesUntilDone(t);
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenTest, EndlessLoopsRunUntilStoppedAndCompleteEndsTheCurrentLoop) {
    int completions = 0;
    Tween t = Value(1, 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Frames(60 * 20);
    EXPECT_TRUE(t.IsActive());
    // 20 s / 0.25 s = 80 loops. An even count is behind it, so the next one runs upwards and
    // completing it lands on 1, not 0.
    EXPECT_EQ(t.CompletedLoops(), 80);
    Frames(5);  // on an up loop
    t.Complete();
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Tween t = Value(10, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Frames(10);
    value = 4;  // moved by someone else while the tween waits
    Frames(5);
    EXPECT_NEAR(value, 4.f, 1e-5f);
    Frames(15);
    // 15 frames are half the tween: 4 + (10 - 4) / 2 = 7. A start read at creation would give 5.
    EXPECT_NEAR(value, 7.f, 1e-3f);
    EXPECT_EQ(FramesUntilDone(t), 15);
    EXPECT_EQ(value, 10.f);
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
    value = 3;
    Value(2, 0.5f).SetRelative();
    Frames(30);
    EXPECT_EQ(value, 5.f);

    Vec3 v{1, 1, 1};
    tweens
        .To(
            nullptr, [&] { return v; }, [&](const Vec3& x) { v = x; }, Vec3(0, -2, 4), 0.5f)
        .SetRelative();
    // Both turns are about y, so the 60 degree offset adds to the start: 30 + 60 = 90.
    Quat q = EulerToQuat({0, 30, 0});
    tweens
        .To(
            nullptr, [&] { return q; }, [&](const Quat& x) { q = x; }, EulerToQuat({0, 60, 0}),
            0.5f)
        .SetRelative();
    Frames(30);
    EXPECT_EQ(v, Vec3(1, -1, 5));
    EXPECT_NEAR(QuatToEuler(q).y, 90.f, 1e-3f);
}

TEST_F(TweenTest, EveryValueKindReachesItsEnd) {
    Vec2 v2{0, 0};
    Color c = Color::White();
    Quat q{1, 0, 0, 0};
    tweens.To(
        nullptr, [&] { return v2; }, [&](const Vec2& x) { v2 = x; }, Vec2(3, -4), 0.5f);
    tweens.To(
        nullptr, [&] { return c; }, [&](const Color& x) { c = x; }, Color{0.2f, 0.4f, 0.6f, 0},
        0.5f);
    tweens.To(
        nullptr, [&] { return q; }, [&](const Quat& x) { q = x; }, EulerToQuat({10, 20, 30}), 0.5f);
    Frames(15);
    EXPECT_GT(c.r, 0.2f);
    EXPECT_LT(c.r, 1.f);
    EXPECT_GT(c.a, 0.f);
    Frames(15);
    // Compared exactly: the last step must write the given end, not a blend that comes close to
    // it.
    EXPECT_EQ(v2, Vec2(3, -4));
    EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_EQ(q, EulerToQuat({10, 20, 30}));
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    float scaled = 0;
    world.time().SetTimeScale(0);
    Tween u = Value(1, 0.5f).SetUnscaled();
    Tween s = tweens.To(
        nullptr, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.f, 0.5f);
    EXPECT_EQ(FramesUntilDone(u, 100), 30);
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_TRUE(s.IsActive());
    world.time().SetTimeScale(2);
    // s gained nothing while the clock stood still, so it needs its whole 0.5 s, which takes 15
    // frames at double speed.
    EXPECT_EQ(FramesUntilDone(s), 15);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsQuietly) {
    GameObject* doomed = world.CreateObject("doomed");
    int calls = 0;
    Tween t =
        TweenMove(doomed->transform(), {5, 0, 0}, 0.5f).OnComplete([&] { ++calls; }).OnUpdate([&] {
            ++calls;
        });
    Tween bound = Value(1, 0.5f, &doomed->lifetime()).OnComplete([&] { ++calls; });
    Frames(10);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(TweenCount(*doomed), 2);
    world.Destroy(doomed);
    Frames(1);  // freed at the end of this frame
    // Taken after the freeing frame, in which the doomed object's tweens may still step.
    int before = calls;
    Frames(60);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(bound.IsActive());
    t.Complete();  // the handle outlives the object safely
    t.Kill(true);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ADestroyedComponentTargetStopsItsTweensToo) {
    struct Holder : Component {};
    // The component goes while its object lives on, so the tween must follow the component's own
    // lifetime.
    auto* holder = object->AddComponent<Holder>();
    bool completed = false;
    Value(1, 0.5f, &holder->lifetime()).OnComplete([&] { completed = true; });
    EXPECT_EQ(TweenCount(*holder), 1);
    Frames(5);
    world.Destroy(holder);
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_LT(value, 1.f);
}

TEST_F(TweenTest, TweensMadeInACompletionCallbackStartOnTheNextFrame) {
    Tween second;
    int64_t secondStart = -1;
    Value(1, 0.5f).OnComplete([&] {
        second = Value(2, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
            if (secondStart < 0) secondStart = world.time().frameCount();
        });
    });
    Frames(30);
    EXPECT_EQ(value, 1.f);
    EXPECT_TRUE(second.IsActive());
    Frames(1);
    EXPECT_EQ(secondStart, 31);
    // One linear step of 30 on the way from 1 to 2. The new tween takes its start from the landed
    // value.
    EXPECT_NEAR(value, 1 + 1 / 30.f, 1e-4f);
    EXPECT_EQ(FramesUntilDone(second), 29);
}

TEST_F(TweenTest, CallbacksMayKillOrCompleteOtherTweensAndThemselves) {
    float other = 0;
    int otherCompletions = 0, selfUpdates = 0;
    Tween victim = tweens.To(
        nullptr, [&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f);
    // Its setter does nothing, so other changes through victim alone, and its 2 s length means
    // that a completion by frame 15 must come from the callback below.
    Tween finisher = tweens.To(
        nullptr, [&] { return other; }, [&](float) {}, 1.f, 2.f);
    finisher.OnComplete([&] { ++otherCompletions; });
    Tween killer = Value(1, 0.25f).OnComplete([&] {
        victim.Kill();
        finisher.Complete();
        // No tween here is bound to object, so this ends none; it is a kill by target made while
        // tweens are being stepped.
        KillTweens(*object);
    });
    Tween self;
    self = Value(1, 1).OnUpdate([&] {
        ++selfUpdates;
        self.Kill();
    });
    Frames(15);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(otherCompletions, 1);
    EXPECT_EQ(selfUpdates, 1);
    float left = other;
    Frames(60);
    EXPECT_EQ(other, left);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, CompleteFromItsOwnUpdateFinishesAfterTheStep) {
    int completions = 0;
    Tween t;
    t = Value(3, 1).OnUpdate([&] { t.Complete(); }).OnComplete([&] { ++completions; });
    // One frame would normally move a 1 s tween a little way; completing from the update takes it
    // to the end in that same frame.
    Frames(1);
    EXPECT_EQ(value, 3.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayGoesOn) {
    Tween t = Value(1, 0.5f);
    Frames(10);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    float held = value;
    Frames(60);
    EXPECT_EQ(value, held);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    // 10 frames were played before the pause, so 20 of 30 remain; the 60 paused ones do not count.
    EXPECT_EQ(FramesUntilDone(t), 20);
}

TEST_F(TweenTest, KillAndCountByTarget) {
    GameObject* other = world.CreateObject("other");
    int completions = 0;
    TweenMoveX(transform, 1, 1).OnComplete([&] { ++completions; });
    TweenScale(transform, 2, 1).OnComplete([&] { ++completions; });
    TweenMoveY(other->transform(), 1, 1);
    Value(1, 1);
    EXPECT_EQ(TweenCount(*object), 2);
    EXPECT_EQ(TweenCount(*other), 1);
    EXPECT_EQ(tweens.ActiveCount(), 4);
    EXPECT_EQ(KillTweens(*object, true), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(transform.position().x, 1.f);
    EXPECT_EQ(transform.localScale(), Vec3(2));
    EXPECT_EQ(TweenCount(*object), 0);
    EXPECT_EQ(KillTweens(*other), 1);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    EXPECT_EQ(tweens.KillAll(), 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsTime) {
    std::vector<int64_t> at;
    tweens.DelayedCall(0.5f, [&] { at.push_back(world.time().frameCount()); });
    Frames(60);
    EXPECT_EQ(at, std::vector<int64_t>{30});
}

// Uses its own world in an inner scope, because the fixture's world would outlive the handle under
// test.
TEST(TweenHandleTest, HandlesAreNoOpsOnceTheWorldIsGone) {
    Tween t;
    {
        World world(WorldOptions::Quiet());
        GameObject* o = world.CreateObject("o");
        t = TweenMove(o->transform(), {1, 1, 1}, 1);
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    // Setters on a dead handle still return something to chain on; the callback fails the test if
    // it ever runs.
    t.SetEase(Ease::Linear).SetLoops(3).OnComplete([] { FAIL(); });
    t.Complete();
    t.Kill(true);
    EXPECT_EQ(t.Duration(), 0.f);
    Tween empty;
    empty.Kill();
    EXPECT_FALSE(empty);
}

TEST_F(TweenTest, BadInputIsLoggedAndGetsASafeDefault) {
    world.log().StartCapture();
    Tween t = Value(1, -3.f);
    EXPECT_TRUE(world.log().CapturedContains("duration"));
    EXPECT_EQ(FramesUntilDone(t), 1);
    EXPECT_EQ(value, 1.f);
    // Endless loops of zero length would have no end to reach by time, so this must finish on the
    // first frame.
    Tween endless = Value(2, 0).SetLoops(-1);
    EXPECT_EQ(FramesUntilDone(endless, 10), 1);
    EXPECT_EQ(value, 2.f);
    Tween path = TweenPath(transform, {{1, 0, 0}}, 0.1f, 0);
    EXPECT_TRUE(world.log().CapturedContains("resolution"));
    FramesUntilDone(path);
    EXPECT_EQ(transform.position(), Vec3(1, 0, 0));
}

}  // namespace
