/*
 * Plays sequences on a fixed 60 Hz clock and checks when their items run and in what order. A test
 * builds a timeline, steps the world a counted number of frames, then compares target values and a
 * log of events. Log entries come from callbacks that stamp a name with the frame on which they
 * fired, so a time of 0.25 s shows up as frame 15. Items have to be added before frames are run,
 * since a started sequence takes no more.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;

namespace {

class SequenceTest : public tweentest::TweenFixture {
  protected:
    std::vector<std::string> events;
    // Captures the name by value, because the callback runs long after this call returns. The
    // frame number is read when the callback fires, not when it is made.
    std::function<void()> Mark(std::string what) {
        return [this, what] {
            events.push_back(what + "@" + std::to_string(world.time().frameCount()));
        };
    }
    using Events = std::vector<std::string>;
};

TEST_F(SequenceTest, IntervalsCallbacksAndTweensRunAtTheirTimesInOrder) {
    // Append moves the end of the timeline on, Join starts with the item appended before it, and
    // InsertCallback uses an absolute time. So the move spans 0.25 to 0.75 s, the scale 0.25 to
    // 0.5 s, and C at 0.1 s lands on frame 6 though it was added late.
    Sequence s = tweens.NewSequence()
                     .AppendInterval(0.25f)
                     .AppendCallback(Mark("A"))
                     .Append(TweenMoveX(transform, 2, 0.5f).OnComplete(Mark("moved")))
                     .Join(TweenScale(transform, 3, 0.25f).OnComplete(Mark("scaled")))
                     .AppendCallback(Mark("B"))
                     .InsertCallback(0.1f, Mark("C"))
                     .AppendInterval(0.25f);
    s.OnComplete(Mark("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    Frames(14);
    EXPECT_EQ(transform.position().x, 0.f);
    EXPECT_EQ(transform.localScale(), Vec3(1));
    Frames(16);  // 0.5 s: the scale has ended, the move is half way in time
    EXPECT_EQ(transform.localScale(), Vec3(3));
    // The default ease gives 0.75 at half time, and 0.75 * 2 = 1.5.
    EXPECT_NEAR(transform.position().x, 1.5f, 1e-3f);
    Frames(30);
    EXPECT_EQ(transform.position().x, 2.f);
    EXPECT_EQ(events, (Events{"C@6", "A@15", "scaled@30", "moved@45", "B@45", "done@60"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, LaterTweensStartFromWhereEarlierOnesLeftOff) {
    tweens.NewSequence()
        .Append(TweenMoveX(transform, 1, 0.5f).SetEase(Ease::Linear))
        .Append(TweenMoveX(transform, 3, 0.5f).SetEase(Ease::Linear));
    Frames(45);
    // Half way from 1 to 3. Had the second move taken its start when it was built, at x = 0, this
    // would read 1.5.
    EXPECT_NEAR(transform.position().x, 2.f, 1e-3f);
    Frames(15);
    EXPECT_EQ(transform.position().x, 3.f);
}

TEST_F(SequenceTest, CompleteFiresWhatIsLeftInOrderAndKillFiresNothing) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete);
        events.clear();
        // The first pass leaves z at 4 and the frame count at 100, so the position is reset and
        // expected frames are taken relative to now.
        transform.SetPosition({0, 0, 0});
        Sequence s = tweens.NewSequence()
                         .AppendCallback(Mark("start"))
                         .Append(TweenMoveZ(transform, 4, 1).OnComplete(Mark("moved")))
                         .AppendCallback(Mark("end"));
        s.OnComplete(Mark("done"));
        Frames(10);
        int64_t now = world.time().frameCount();
        std::string at = "@" + std::to_string(now);
        s.Kill(complete);
        Frames(90);
        if (complete) {
            EXPECT_EQ(transform.position().z, 4.f);
            EXPECT_EQ(events, (Events{"start@" + std::to_string(now - 9), "moved" + at, "end" + at,
                                      "done" + at}));
        } else {
            EXPECT_LT(transform.position().z, 4.f);
            EXPECT_EQ(events, (Events{"start@" + std::to_string(now - 9)}));
        }
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineAndItsCallbacks) {
    int steps = 0;
    Sequence s = tweens.NewSequence()
                     .Append(TweenMoveX(transform, 1, 0.5f).SetEase(Ease::Linear))
                     .AppendCallback(Mark("end"));
    s.SetLoops(3).OnStepComplete([&] { ++steps; });
    Frames(33);  // a little into the second loop: the move began again from the start
    // Three frames are 0.05 s, a tenth of the 0.5 s move.
    EXPECT_NEAR(transform.position().x, 0.1f, 1e-3f);
    FramesUntilDone(s);
    EXPECT_EQ(transform.position().x, 1.f);
    EXPECT_EQ(events, (Events{"end@30", "end@60", "end@90"}));
    EXPECT_EQ(steps, 3);
}

TEST_F(SequenceTest, YoyoLoopsRunBackSilentlyAndEndWhereTheyStarted) {
    Sequence s = tweens.NewSequence()
                     .Append(TweenMoveX(transform, 1, 0.5f).SetEase(Ease::Linear))
                     .Append(TweenMoveY(transform, 2, 0.5f).SetEase(Ease::Linear))
                     .AppendCallback(Mark("end"));
    s.SetLoops(4, LoopType::Yoyo);
    Frames(60);  // the end of the first loop (the next has begun by a hair)
    EXPECT_LT(glm::length(transform.position() - Vec3(1, 2, 0)), 1e-4f);
    Frames(45);  // back through the y move and half the x move
    EXPECT_NEAR(transform.position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(transform.position().y, 0.f, 1e-3f);
    FramesUntilDone(s);
    EXPECT_EQ(transform.position(), Vec3(0, 0, 0));
    // Forward loops end at frames 60 and 180. The backward loops pass the callback too, but must
    // leave no event.
    EXPECT_EQ(events, (Events{"end@60", "end@180"}));
}

TEST_F(SequenceTest, PrependAndInsertPlaceItemsOnTheTimeline) {
    // PrependInterval pushes the move from 0 to 0.5 s. The insert comes after that, so its 0.25 s
    // counts from the new start and the lift ends at 0.5 s, frame 30.
    Sequence s = tweens.NewSequence()
                     .Append(TweenMoveX(transform, 1, 0.5f).OnComplete(Mark("moved")))
                     .AppendCallback(Mark("after"))
                     .PrependInterval(0.5f)
                     .Insert(0.25f, TweenMoveY(transform, 1, 0.25f).OnComplete(Mark("lifted")));
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    Frames(29);
    EXPECT_EQ(transform.position().x, 0.f);
    FramesUntilDone(s);
    EXPECT_EQ(events, (Events{"lifted@30", "moved@60", "after@60"}));
}

TEST_F(SequenceTest, AChildKeepsItsOwnDelayAndLoopsInsideItsSlot) {
    Tween child = TweenMoveX(transform, 1, 0.25f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo);
    Sequence s = tweens.NewSequence().Append(child).AppendCallback(Mark("end"));
    // Delay plus both loops: 0.25 + 2 * 0.25.
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    EXPECT_TRUE(child.IsActive());  // alive as part of its sequence
    Frames(30);
    EXPECT_NEAR(transform.position().x, 1.f, 1e-4f);
    FramesUntilDone(s);
    EXPECT_EQ(transform.position().x, 0.f);
    EXPECT_EQ(events, (Events{"end@45"}));
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, NestedSequencesKeepTheirOrder) {
    Sequence inner = tweens.NewSequence().AppendCallback(Mark("in1")).AppendInterval(0.25f);
    inner.AppendCallback(Mark("in2"));
    tweens.NewSequence()
        .AppendCallback(Mark("out1"))
        .AppendInterval(0.25f)
        .Append(inner)
        .AppendCallback(Mark("out2"));
    Frames(40);
    // in2 and out2 both fall at 0.5 s; the inner sequence finishes its own items before the outer
    // one goes on.
    EXPECT_EQ(events, (Events{"out1@1", "in1@15", "in2@30", "out2@30"}));
}

TEST_F(SequenceTest, ADestroyedTargetInsideASequenceKillsItQuietly) {
    GameObject* doomed = world.CreateObject("doomed");
    Sequence s = tweens.NewSequence()
                     .Append(TweenMove(doomed->transform(), {1, 1, 1}, 0.5f))
                     .AppendCallback(Mark("end"));
    s.OnComplete(Mark("done"));
    Frames(10);
    world.Destroy(doomed);
    Frames(60);
    // Neither the later callback nor OnComplete may run once the target is gone.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, UnscaledSequencesRunWithTheClockStopped) {
    world.time().SetTimeScale(0);
    Sequence s = tweens.NewSequence().AppendInterval(0.5f).AppendCallback(Mark("end"));
    s.SetUnscaled();
    Frames(30);
    EXPECT_EQ(events, (Events{"end@30"}));
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndOnlyUnstartedSequencesGrow) {
    world.log().StartCapture();
    Tween running = TweenMoveX(transform, 1, 1);
    Sequence s = tweens.NewSequence().AppendInterval(0.5f);
    // One frame is enough to start both running and s; late is made afterwards, so it can still
    // take items.
    Frames(1);
    Sequence late = tweens.NewSequence();
    late.Append(running);  // already running on its own
    EXPECT_TRUE(world.log().CapturedContains("only a new tween"));
    EXPECT_FLOAT_EQ(late.Duration(), 0.f);
    EXPECT_TRUE(running.IsActive());
    s.AppendCallback(Mark("never"));  // s has started
    EXPECT_TRUE(world.log().CapturedContains("has started"));
    late.Append(late);
    EXPECT_TRUE(world.log().CapturedContains("itself"));
    Tween gone = TweenMoveY(transform, 1, 0);
    gone.Complete();
    late.Append(gone);
    EXPECT_TRUE(world.log().CapturedContains("has ended"));
    Frames(60);
    EXPECT_TRUE(events.empty());
    // The refused append left the running tween alone, so it still lands.
    EXPECT_EQ(transform.position().x, 1.f);
}

}  // namespace
