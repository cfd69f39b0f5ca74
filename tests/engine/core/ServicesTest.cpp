/*
 * Checks the engine's basic services: random numbers, wall clock and date text, frame time, asset
 * loading, and the services and log kept by each world. Several tests build a quiet World, push it
 * forward with Frame and read a service back, while others drive a Random or a WallClock alone.
 * Time moves only when a test moves it, so the expected texts are exact.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/Assets.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "engine/World.h"

using namespace engine;

namespace {

TEST(RandomTest, FloatRangesIncludeBothEndsIntRangesExcludeTheTop) {
    Random r(42);
    std::map<int, int> ints;
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++ints[v];
        float f = r.Value();
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_EQ(ints.size(), 3u);
    // If the draws are uniform, about 20 of the 200000 fall in each end band of width 1e-4, so
    // missing a band has odds near e^-20. The fixed seed makes the outcome repeatable.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(2.f, 2.f), 2.f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(WallClockTest, FixedClockAdvancesWithFramesAndOffsets) {
    World world(WorldOptions::Quiet());
    auto start = DateTime::Parse("2026-03-01 23:59:30");
    ASSERT_TRUE(start);
    // The start is local time and 3600 is the zone's lead over UTC in seconds, so after 20 s local
    // reads 23:59:50 and UTC 22:59:50.
    world.clock().SetFixed(*start, 3600);
    world.Frame(20.f);
    EXPECT_EQ(world.clock().Now().ToText(), "2026-03-01 23:59:50");
    EXPECT_EQ(world.clock().UtcNow().ToText(), "2026-03-01 22:59:50");
    // Two more hours carry the local time over midnight, which moves the date as well; Date() then
    // cuts the result back to the start of that day.
    world.clock().AddOffset(7200);
    EXPECT_EQ(world.clock().Now().ToText(), "2026-03-02 01:59:50");
    EXPECT_EQ(world.clock().Now().Date().ToText(), "2026-03-02 00:00:00");
}

// A source that reads what the test says, in a zone two hours ahead.
struct StubTime : TimeSource {
    // The test keeps the shared pointer it hands to the clock, so changing this field moves the
    // clock's time.
    int64_t utcMicros = 0;
    int64_t UtcMicros() const override { return utcMicros; }
    int64_t UtcOffsetSeconds(int64_t) const override { return 7200; }
};

TEST(WallClockTest, ARunningClockReadsItsSourcePlusTheOffset) {
    auto source = std::make_shared<StubTime>();
    source->utcMicros = DateTime::FromCivil(2026, 3, 1, 22, 0, 0).micros;
    WallClock clock;
    clock.SetSource(source);
    EXPECT_EQ(clock.UtcNow().ToText(), "2026-03-01 22:00:00");
    EXPECT_EQ(clock.Now().ToText(), "2026-03-02 00:00:00");
    EXPECT_EQ(clock.UtcOffsetSeconds(), 7200);
    clock.AddOffset(90);
    // Ten seconds from the source and 90 from the offset add up to 100 s, hence 00:01:40 after
    // local midnight.
    source->utcMicros += 10'000'000;
    EXPECT_EQ(clock.Now().ToText(), "2026-03-02 00:01:40");
}

TEST(WallClockTest, WithoutASourceTheClockStandsAtTheEpoch) {
    WallClock clock;
    EXPECT_EQ(clock.UtcNow().ToText(), "1970-01-01 00:00:00");
    clock.AddOffset(61);
    EXPECT_EQ(clock.Now().ToText(), "1970-01-01 00:01:01");
}

struct ParseCase {
    const char* text;
    const char* expected;  // null: must not parse
};

// Surrounding white space is dropped, slashes may replace both dashes but not just one, and a bare
// date means midnight. Calendar rules apply: 2024 has a 29 February, 2023 does not, and hour 24 is
// refused.
TEST(DateTimeTest, ParsesItsOwnPatternAndRejectsTheRest) {
    const ParseCase cases[] = {
        {"2026-12-23 08:05:09", "2026-12-23 08:05:09"},
        {"  2026-12-23 08:05:09\n", "2026-12-23 08:05:09"},
        {"2026/12/23 08:05:09", "2026-12-23 08:05:09"},
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"9999-12-31 23:59:59", "9999-12-31 23:59:59"},
        {"2023-02-29 00:00:00", nullptr},
        {"2026-13-01 00:00:00", nullptr},
        {"2026-12-23 24:00:00", nullptr},
        {"2026-12-23 08:05:09 junk", nullptr},
        {"garbage", nullptr},
        {"", nullptr},
        {"2026-12/23", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = DateTime::Parse(c.text);
        if (!c.expected) {
            EXPECT_FALSE(parsed.has_value());
        } else {
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(parsed->ToText(), c.expected);
        }
    }
    EXPECT_EQ(DateTime::MaxValue().ToText(), "9999-12-31 23:59:59");
    // One hour before the epoch the microsecond count is negative, so splitting it into day and
    // time must round down, not towards zero.
    EXPECT_EQ(DateTime::FromCivil(1969, 12, 31, 23, 0, 0).ToText(), "1969-12-31 23:00:00");
}

TEST(TimeTest, ScaledAndUnscaledTime) {
    World world(WorldOptions::Quiet());
    world.Frame(0.5f);
    world.time().SetTimeScale(0);
    // At scale 0 the frame still counts and unscaled time still grows, while scaled time stays at
    // 0.5.
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(world.time().time(), 0.5f);
    EXPECT_FLOAT_EQ(world.time().unscaledTime(), 1.f);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.f);
    EXPECT_EQ(world.time().frameCount(), 2);
    world.Frame(-1.f);  // a clock that ran backwards counts as no time
    EXPECT_FLOAT_EQ(world.time().unscaledTime(), 1.f);
}

class AssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // directories.
        root = std::filesystem::temp_directory_path() /
               ("hatchery-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "refdata");
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a World reads it.
        std::ofstream(root / "refdata" / "chicken.txt") << "id\tname\n";
        std::ofstream(root / "bad.json") << "{ not json";
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(AssetsTest, LoadsByPathWithoutExtensionAndMissingGivesNothing) {
    World world(WorldOptions::Quiet(root.string()));
    world.log().StartCapture();
    Assets& assets = world.assets();
    EXPECT_EQ(assets.LoadText("refdata/chicken"), std::optional<std::string>("id\tname\n"));
    EXPECT_FALSE(assets.LoadText("refdata/missing"));
    EXPECT_FALSE(assets.LoadText("../etc/passwd"));
    EXPECT_FALSE(assets.LoadText("/etc/passwd"));
    EXPECT_EQ(assets.LoadJson("bad"), nullptr);
    EXPECT_TRUE(world.log().CapturedContains("not valid JSON"));
    EXPECT_EQ(assets.LoadJson("missing"), nullptr);
}

TEST(WorldTest, ServicesArePerWorldAndNestedWorldsRestoreTheCurrentOne) {
    struct Counter {
        int n = 0;
    };
    World outer(WorldOptions::Quiet());
    outer.Service<Counter>().n = 5;
    {
        // The inner world becomes current when built and hands back to the outer one when this
        // block ends.
        World inner(WorldOptions::Quiet());
        EXPECT_EQ(&World::Current(), &inner);
        EXPECT_EQ(inner.Service<Counter>().n, 0);
    }
    EXPECT_EQ(&World::Current(), &outer);
    EXPECT_EQ(outer.Service<Counter>().n, 5);
}

TEST(WorldTest, LogLinesReachListenersAndCapture) {
    World world(WorldOptions::Quiet());
    world.log().StartCapture();
    std::vector<std::string> heard;
    int id = world.log().AddListener([&](const LogLine& l) { heard.push_back(l.text); });
    Log::Warning("careful");
    // Capture is separate from listeners, so the second line still lands in Captured() after the
    // listener has gone.
    world.log().RemoveListener(id);
    Log::Error("broken");
    EXPECT_EQ(heard, std::vector<std::string>{"careful"});
    ASSERT_EQ(world.log().Captured().size(), 2u);
    EXPECT_EQ(world.log().Captured()[1].level, LogLevel::Error);
}

}  // namespace
