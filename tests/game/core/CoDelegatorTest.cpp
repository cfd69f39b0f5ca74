/*
 * Runs small coroutines on the game's routine runner and checks in which frame each step happens.
 * Every routine writes its steps to a journal as text and frame number, so "end@2" means the step
 * ran in frame 2, and 0 means inside StartRoutine before any frame. The tests cover waiting for
 * frames, for time and for other routines, then stopping, exceptions and the end of the world.
 * Destruction counters show when a routine's locals are released.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameTestWorld.h"
#include "game/core/CoDelegator.h"

namespace game {
namespace {

// A quarter is exact in a float, so four steps make exactly one second and the expected frame
// numbers don't depend on rounding.
constexpr float kStep = 0.25f;

// Records what the routines did, with the frame each step ran in.
struct Journal {
    engine::World* world = nullptr;
    std::vector<std::string> lines;
    void Note(const std::string& what) {
        lines.push_back(what + "@" + std::to_string(world->time().frameCount()));
    }
};

// Counts its destruction, to see that a routine's frame (and its locals) went away.
struct Witness {
    int* destroyed;
    explicit Witness(int* counter) : destroyed(counter) {}
    Witness(const Witness&) = delete;
    ~Witness() { ++*destroyed; }
};

Routine Waits(Journal& j, float seconds) {
    j.Note("begin");
    co_await WaitSeconds(seconds);
    j.Note("waited");
}

Routine Frames(Journal& j, int count) {
    for (int i = 0; i < count; ++i) {
        j.Note("frame" + std::to_string(i));
        co_await NextFrame();
    }
    j.Note("end");
}

Routine Immediate(Journal& j) {
    j.Note("immediate");
    // The co_return is what makes this function a coroutine, even though it never waits.
    co_return;
}

// The child is taken by value; copies of a Routine refer to the same coroutine, so the caller can
// keep one and watch it. The journal is only referenced and has to outlive the routine.
Routine Parent(Journal& j, Routine child) {
    j.Note("parent");
    co_await child;
    j.Note("parent after");
}

Routine Forever(int* destroyed) {
    // Made when the body first runs, not when Forever is called, so a routine that never starts
    // counts no destruction.
    Witness witness(destroyed);
    for (;;) co_await NextFrame();
}

class CoDelegatorTest : public ::testing::Test {
  protected:
    CoDelegatorTest() { journal.world = &w.world; }
    CoDelegator& runner() { return CoDelegator::Instance(); }

    testing::GameTestWorld w;
    Journal journal;
};

TEST_F(CoDelegatorTest, FirstStepRunsAtStartLaterOnesFromFrames) {
    runner().StartRoutine(Frames(journal, 2));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"frame0@0"}));
    w.Frames(3, kStep);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"frame0@0", "frame1@1", "end@2"}));
    EXPECT_EQ(runner().RunningCount(), 0u);
}

TEST_F(CoDelegatorTest, WaitSecondsResumesOnceTheGameTimeHasPassed) {
    struct Case {
        float seconds;
        const char* resumed;
    };
    // With steps of 0.25 s, 1 s is reached in frame 4, and 0.3 s in frame 2, as 0.25 is too little
    // and 0.5 enough. Zero, negative and NaN waits all resume in the next frame: none hangs, and
    // none continues in the same step.
    const Case cases[] = {{1.0f, "waited@4"},
                          {0.3f, "waited@2"},
                          {0.0f, "waited@1"},
                          {-1.0f, "waited@1"},
                          {std::numeric_limits<float>::quiet_NaN(), "waited@1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        testing::GameTestWorld fresh;
        Journal j{&fresh.world, {}};
        // The runner is asked for after the fresh world is built, because that world's frames have
        // to resume the routine.
        CoDelegator::Instance().StartRoutine(Waits(j, c.seconds));
        fresh.Frames(6, kStep);
        // Stops here if the routine never resumed, before the second line is read.
        ASSERT_EQ(j.lines.size(), 2u);
        EXPECT_EQ(j.lines[1], c.resumed);
    }
}

TEST_F(CoDelegatorTest, AwaitingARoutineStartsItAndWaitsForItsEnd) {
    runner().StartRoutine(Parent(journal, Frames(journal, 2)));
    w.Frames(4, kStep);
    // The waiter was started first, so it sees the end on the next frame.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"parent@0", "frame0@0", "frame1@1", "end@2",
                                                       "parent after@3"}));
}

TEST_F(CoDelegatorTest, AwaitingARoutineThatEndsAtOnceDoesNotWait) {
    runner().StartRoutine(Parent(journal, Immediate(journal)));
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"parent@0", "immediate@0", "parent after@0"}));
}

TEST_F(CoDelegatorTest, AwaitingARoutineAlreadyRunning) {
    // This copy shares its state with the routine handed to the runner, so Parent awaits the one
    // already running and does not start it over.
    Routine child = Frames(journal, 3);
    runner().StartRoutine(child);
    w.Frames(1, kStep);
    runner().StartRoutine(Parent(journal, child));
    w.Frames(4, kStep);
    // The child was started first and ends in frame 3 before the waiter has its turn, so the
    // waiter goes on in that same frame. When the waiter is the older one, it needs a frame more.
    EXPECT_EQ(journal.lines.back(), "parent after@3");
}

TEST_F(CoDelegatorTest, StopsByHandleRoutineAndName) {
    enum class By { Handle, Routine, Name };
    for (By by : {By::Handle, By::Routine, By::Name}) {
        SCOPED_TRACE(static_cast<int>(by));
        testing::GameTestWorld fresh;
        Journal j{&fresh.world, {}};
        auto& runner = CoDelegator::Instance();
        Routine target = Frames(j, 10);
        RoutineHandle handle = runner.StartRoutine(target, "Blink");
        Routine other = Frames(j, 10);
        RoutineHandle otherHandle = runner.StartRoutine(other, "Other");
        fresh.Frames(1, kStep);
        if (by == By::Handle) runner.StopRoutine(handle);
        if (by == By::Routine) runner.StopRoutine(target);
        if (by == By::Name) runner.StopRoutine(std::string_view("Blink"));
        EXPECT_FALSE(runner.IsRunning(handle));
        EXPECT_TRUE(target.done());
        EXPECT_TRUE(runner.IsRunning(otherHandle));
        // One more line after one more frame means that the stopped routine wrote nothing.
        size_t before = j.lines.size();
        fresh.Frames(1, kStep);
        EXPECT_EQ(j.lines.size(), before + 1);  // only the other routine stepped
    }
}

TEST_F(CoDelegatorTest, StoppingAWaiterLeavesTheRoutineItWaitsFor) {
    Routine child = Frames(journal, 3);
    Routine parent = Parent(journal, child);
    runner().StartRoutine(parent);
    // The child was started by the parent's await, yet it belongs to the runner from then on and
    // still runs to its end in frame 3.
    runner().StopRoutine(parent);
    w.Frames(4, kStep);
    EXPECT_TRUE(child.done());
    EXPECT_EQ(journal.lines.back(), "end@3");
}

TEST_F(CoDelegatorTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    int destroyed = 0;
    struct Self {
        static Routine Run(CoDelegator& runner, Journal& j, int* destroyed) {
            Witness witness(destroyed);
            // The routine is in the middle of a step, so its frame can't be destroyed here. The
            // stop takes effect at the co_await below.
            runner.StopRoutine(std::string_view("self"));
            j.Note("still in the step");
            co_await NextFrame();
            j.Note("never");
        }
    };
    runner().StartRoutine(Self::Run(runner(), journal, &destroyed), "self");
    // Already 1 before any frame has run: the first wait was reached inside StartRoutine, and the
    // locals were released there.
    EXPECT_EQ(destroyed, 1);
    w.Frames(2, kStep);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"still in the step@0"}));
}

TEST_F(CoDelegatorTest, ExceptionEndsOnlyThatRoutine) {
    struct Bad {
        static Routine Run() {
            co_await NextFrame();
            throw std::runtime_error("bad step");
        }
    };
    RoutineHandle bad = runner().StartRoutine(Bad::Run(), "Bad");
    RoutineHandle good = runner().StartRoutine(Frames(journal, 5));
    w.Frames(2, kStep);
    EXPECT_FALSE(runner().IsRunning(bad));
    EXPECT_TRUE(runner().IsRunning(good));
    // The name given to StartRoutine appears in the error, and a single entry shows that the
    // failed routine was not resumed again.
    EXPECT_EQ(w.Count(engine::LogLevel::Error, "Bad ended by an exception: bad step"), 1);
}

TEST(CoDelegatorWorldTest, FramesGoWithTheWorld) {
    int destroyed = 0;
    Routine kept;
    {
        testing::GameTestWorld w;
        // The runner gets a copy while this one outlives the world. Holding it does not keep the
        // locals alive: both witnesses are gone with the world, and the remaining copy reports
        // done.
        kept = Forever(&destroyed);
        CoDelegator::Instance().StartRoutine(kept);
        CoDelegator::Instance().StartRoutine(Forever(&destroyed));
        w.Frames(3, kStep);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(kept.done());
}

TEST(CoDelegatorWorldTest, NeverStartedRoutineIsFreedWithItsLastCopy) {
    int destroyed = 0;
    {
        Routine unused = Forever(&destroyed);
        // Both copies refer to one coroutine, which must be freed once, when the last of them
        // goes.
        Routine copy = unused;
        EXPECT_FALSE(copy.started());
    }
    // Locals of a routine that never ran were never made; the frame itself is freed (ASan
    // reports it otherwise).
    EXPECT_EQ(destroyed, 0);
}

}  // namespace
}  // namespace game
