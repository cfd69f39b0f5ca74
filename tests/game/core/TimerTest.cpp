/*
 * Checks when timers end, pause, repeat and leave the driver, measured in game time while frames
 * are stepped by hand. A test registers a Timer with TimerUpdate and steps the world; each pass of
 * the driver advances its timers in the order they were added. Callbacks record times or counts,
 * which are compared exactly, except in the uptime test, whose 1/60 steps need a tolerance. The
 * expected times rest on one rule: a timer ends in the first frame strictly past its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameTestWorld.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"

namespace game {
namespace {

constexpr float kStep = 0.25f;  // exact in binary, so times compare exactly

class TimerTest : public ::testing::Test {
  protected:
    // Runs frames until the timer's end callbacks ran (at most limit seconds); the game time
    // of that frame, or -1.
    double RunUntilEnd(const std::shared_ptr<Timer>& timer, double limit = 20) {
        bool ended = false;
        // The callback writes to a local, so it must come off before this method returns; the
        // timer is shared and may outlive the call. The limit is checked against the game clock,
        // not against time spent here: called at 15, the default leaves five seconds.
        timer->OnEnd.Add(engine::CallbackId::Token(this), [&ended] { ended = true; });
        while (!ended && world().time().timeAsDouble() < limit) world().Frame(kStep);
        timer->OnEnd.Remove(engine::CallbackId::Token(this));
        return ended ? world().time().timeAsDouble() : -1;
    }
    engine::World& world() { return w.world; }
    TimerUpdate& driver() { return TimerUpdate::Instance(); }

    testing::GameTestWorld w;
};

struct EndCase {
    const char* name;
    float startAt;
    float delay;
    float duration;
    float pauseFrom;  // game time of the pause and the continue; equal for none
    float pauseTo;
    double endsAt;
};

TEST_F(TimerTest, EndsInTheFirstFrameStrictlyPastItsEnd) {
    const EndCase cases[] = {
        // CurTime reaches 11.0 exactly in one frame; only the next one is past it.
        {"one second from 10", 10, 0, 1, 0, 0, 11.25},
        // The run counts from the frame the delay ran out.
        {"delay 0.5 then 1", 0, 0.5f, 1, 0, 0, 1.75},
        // Paused for 3 seconds: its end moves along with its clock.
        {"paused 3 seconds", 0, 0, 1, 0.5f, 3.5f, 4.25},
        {"no duration", 0, 0, 0, 0, 0, 0.25},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameTestWorld fresh;
        auto& time = fresh.world.time();
        while (time.timeAsDouble() < c.startAt) fresh.world.Frame(kStep);
        auto timer = std::make_shared<Timer>(c.duration, false, c.delay, nullptr);
        double endedAt = -1;
        timer->OnEnd.Add(engine::CallbackId::Token(&endedAt),
                         [&] { endedAt = time.timeAsDouble(); });
        TimerUpdate::Instance().AddTimer(timer);
        // Gives up at 30 seconds, so a timer that does not end fails on -1 below instead of
        // hanging the test.
        while (endedAt < 0 && time.timeAsDouble() < 30) {
            fresh.world.Frame(kStep);
            if (c.pauseTo > c.pauseFrom) {
                // Acts after the frame, so the frame at 0.5 still counts and the one at 3.5 does
                // not. The timer reaches 1 at 4.0 and ends at 4.25. Comparing with == works
                // because the times are multiples of 0.25.
                if (time.timeAsDouble() == c.pauseFrom) timer->Pause();
                if (time.timeAsDouble() == c.pauseTo) timer->Continue();
            }
        }
        EXPECT_EQ(endedAt, c.endsAt);
        EXPECT_FALSE(TimerUpdate::Instance().Contains(timer.get()));
    }
}

// A float clock would fail here: at 6 days (518400 s) neighbouring floats are 0.03125 apart, wider
// than a 1/60 frame, and at 365 days they are 2 apart. The starting times themselves convert to
// float exactly.
TEST_F(TimerTest, OneSecondLastsOneSecondAtAnyUptime) {
    constexpr double kDay = 24 * 3600.0;
    constexpr float kFrame = 1.0f / 60.0f;
    for (double days : {0.0, 3.0, 6.0, 365.0}) {
        SCOPED_TRACE(std::to_string(days) + " days up");
        testing::GameTestWorld fresh;
        fresh.world.time().Advance(static_cast<float>(days * kDay));
        const double addedAt = fresh.world.time().timeAsDouble();
        double endedAt = -1;
        TimerUpdate::Instance().AddTimer(1.0f,
                                         [&] { endedAt = fresh.world.time().timeAsDouble(); });
        for (int frame = 0; frame < 600 && endedAt < 0; ++frame) fresh.world.Frame(kFrame);
        ASSERT_GE(endedAt, 0) << "the timer never ended";
        EXPECT_NEAR(endedAt - addedAt, 1.0, kFrame * 1.01);
    }
}

// Eight frames are 2 seconds, four times the delay, yet DelayTime, which holds the delay still
// left, stays at 0.5. A paused timer keeps its place in the driver.
TEST_F(TimerTest, PausedTimerDoesNotUpdateOrCountItsDelay) {
    auto timer = std::make_shared<Timer>(1, false, 0.5f, nullptr);
    int updates = 0;
    timer->OnUpdate.Add(engine::CallbackId::Token(this), [&] { ++updates; });
    driver().AddTimer(timer);
    timer->Pause();
    w.Frames(8, kStep);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(timer->DelayTime(), 0.5f);
    EXPECT_TRUE(driver().Contains(timer.get()));
}

TEST_F(TimerTest, TimerAfterOneThatEndsLosesThatFrame) {
    auto shortOne = std::make_shared<Timer>(0.5f, nullptr);
    auto follower = std::make_shared<Timer>(1, nullptr);
    driver().AddTimer(shortOne);
    driver().AddTimer(follower);
    // Alone it would end at 1.25; the frame in which shortOne left the list is lost.
    EXPECT_EQ(RunUntilEnd(follower), 1.5);
}

TEST_F(TimerTest, TimerAddedDuringThePassIsAdvancedInIt) {
    auto host = std::make_shared<Timer>(10, nullptr);
    auto added = std::make_shared<Timer>(0, nullptr);
    int frame = 0;
    double addedEnded = -1;
    added->OnEnd.Add(engine::CallbackId::Token(this),
                     [&] { addedEnded = world().time().timeAsDouble(); });
    // The second frame is at 0.5. A timer with no duration still needs one advance to get past its
    // start, so ending at 0.5 shows that the running pass reached the new entry.
    host->OnUpdate.Add(engine::CallbackId::Token(this), [&] {
        if (++frame == 2) driver().AddTimer(added);
    });
    driver().AddTimer(host);
    w.Frames(3, kStep);
    EXPECT_EQ(addedEnded, 0.5);  // the frame it was added in
}

TEST_F(TimerTest, AddingTwiceWarnsOnceAndKeepsOneEntry) {
    auto timer = std::make_shared<Timer>(5, nullptr);
    driver().AddTimer(timer);
    w.Frames(2, kStep);
    driver().AddTimer(timer);
    EXPECT_EQ(w.Count(engine::LogLevel::Warning, "已经添加此计时器，请勿重复添加"), 1);
    EXPECT_EQ(driver().Count(), 1u);
    EXPECT_EQ(timer->StartTime(), 0.0);  // not restarted
}

// A new run starts at the frame in which the last one ended, not at its nominal end, so each takes
// 2.25 seconds: the second starts at 2.25, reaches 4.25 without passing it and ends at 4.5.
TEST_F(TimerTest, RepeatingTimerEndsEveryRunUntilCancelled) {
    auto timer = std::make_shared<Timer>(2, true, 0, nullptr);
    std::vector<double> ends;
    int cancels = 0;
    timer->OnEnd.Add(engine::CallbackId::Token(this),
                     [&] { ends.push_back(world().time().timeAsDouble()); });
    timer->OnCancel.Add(engine::CallbackId::Token(this), [&] { ++cancels; });
    driver().AddTimer(timer);
    while (world().time().timeAsDouble() < 7) world().Frame(kStep);
    EXPECT_EQ(ends, (std::vector<double>{2.25, 4.5, 6.75}));
    timer->Cancel();
    w.Frames(20, kStep);
    EXPECT_EQ(ends.size(), 3u);
    EXPECT_EQ(cancels, 1);
}

TEST_F(TimerTest, CancelRestoresTheDelayResetOnlyLeaves) {
    auto timer = std::make_shared<Timer>(3, false, 1, nullptr);
    int cancels = 0;
    timer->OnCancel.Add(engine::CallbackId::Token(this), [&] { ++cancels; });
    driver().AddTimer(timer);
    w.Frames(2, kStep);
    EXPECT_EQ(timer->DelayTime(), 0.5f);

    timer->Reset();
    EXPECT_FALSE(driver().Contains(timer.get()));
    EXPECT_EQ(timer->DelayTime(), 0.5f);  // a re-added timer goes on with the delay it has left
    EXPECT_EQ(cancels, 0);

    driver().AddTimer(timer);
    // Cancel fires OnCancel and puts the full delay back; Reset did neither, though both take the
    // timer off the driver.
    timer->Cancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(timer->DelayTime(), 1.0f);
    EXPECT_FALSE(driver().Contains(timer.get()));

    // Restart starts the clock again but does not register.
    w.Frames(4, kStep);
    timer->Restart();
    EXPECT_EQ(timer->StartTime(), 1.5);
    EXPECT_FALSE(driver().Contains(timer.get()));
}

TEST_F(TimerTest, ThrowingCallbackEndsThePassForThatFrame) {
    auto thrower = std::make_shared<Timer>(0.5f, [] { throw std::runtime_error("boom"); });
    auto after = std::make_shared<Timer>(5, nullptr);
    driver().AddTimer(thrower);
    driver().AddTimer(after);
    w.Frames(3, kStep);  // thrower ends (and throws) in the third frame
    // The exception cuts the pass short, so this timer keeps the 0.5 from its first two frames.
    // The thrower is gone from the list all the same, and the fourth frame logs no second error.
    EXPECT_EQ(after->CurTime(), 0.5);
    EXPECT_EQ(w.Count(engine::LogLevel::Error, "boom"), 1);
    EXPECT_FALSE(driver().Contains(thrower.get()));
    w.Frames(1, kStep);
    EXPECT_EQ(after->CurTime(), 0.75);
    EXPECT_EQ(w.Count(engine::LogLevel::Error, "boom"), 1);
}

TEST_F(TimerTest, TimerHeldOnlyByTheDriverLivesUntilItEnds) {
    bool ended = false;
    driver().AddTimer(0.5f, [&] { ended = true; });
    w.Frames(3, kStep);
    EXPECT_TRUE(ended);
    EXPECT_EQ(driver().Count(), 0u);
}

}  // namespace
}  // namespace game
