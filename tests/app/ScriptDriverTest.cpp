/*
 * Runs text scripts through app::ScriptDriver against a real headless session and checks the
 * answer stream, the error stream and the returned status. The fixture's Run builds a session,
 * feeds it a whole script and quits, so a test can afterwards read what was left in `out` and
 * `err`. Tests that need to look at the clock, the game time or the log between lines build the
 * session and driver themselves and call RunLine, which tells by its result whether the line was
 * accepted. Those tests must call Quit on their own session, since TearDown removes just the data
 * folder.
 */
#include "app/ScriptDriver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Session.h"
#include "engine/World.h"

namespace {

namespace fs = std::filesystem;

class ScriptDriverTest : public ::testing::Test {
  protected:
    // The folder name joins the process id and the test name, so tests running at the same time in
    // separate processes do not share a save. Clearing it first matters when an earlier run died
    // before TearDown and the same id comes round again.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("hatchery-driver-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        options.headless = true;
        options.script = "-";
        options.dataDir = dir.string();
        options.seed = 3;
        // A fixed start time and seed keep a run from depending on the day or on chance.
        options.clock = "2026-05-01 12:00:00";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays a whole script in a session of its own and returns the driver's status: 0 when every
    // line ran, 1 when some line was refused. The driver holds the session, so it is declared
    // after it and destroyed before it.
    int Run(const std::string& script) {
        app::Session session(options);
        session.world().log().SetStderr(false);
        app::ScriptDriver driver(session, out, err);
        std::istringstream in(script);
        int status = driver.Run(in);
        session.Quit();
        return status;
    }

    fs::path dir;
    app::CommandLine options;
    // These outlive the session and driver made in Run, which is why the tests can read them after
    // it returns. They gather text until a test clears them.
    std::ostringstream out, err;
};

TEST_F(ScriptDriverTest, StateIsOneJsonObjectPerLineAndStepRunsGameTime) {
    // Game time starts at 0, reaches 0.5 after the first step and 1.5 after a further second
    // played in frames of 0.25. The blank line and the # line must print nothing, or the count of
    // three below would be off.
    EXPECT_EQ(Run("state\n\n# a comment\nstep 0.5\nstate\nstep 1 0.25\nstate\n"), 0);
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> states;
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, malformed text gives a discarded value that is not an
        // object, so the assertion can show the line instead of the test ending in a throw.
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        states.push_back(j);
    }
    ASSERT_EQ(states.size(), 3u);
    EXPECT_DOUBLE_EQ(states[0]["t"].get<double>(), 0);
    EXPECT_NEAR(states[1]["t"].get<double>(), 0.5, 1e-4);
    EXPECT_NEAR(states[2]["t"].get<double>(), 1.5, 1e-4);
    EXPECT_EQ(err.str(), "");
}

TEST_F(ScriptDriverTest, BadLinesAreReportedAndTheRunGoesOn) {
    // Thirteen bad lines, then one good one. The status is still 1, so a later success does not
    // wipe out an earlier error.
    const char* script =
        "dance\n"
        "step\n"
        "step -1\n"
        "step nan\n"
        "step 1 0\n"
        "frames 1.5\n"
        "focus maybe\n"
        "clock 10\n"
        "ads sometimes\n"
        "tap 1\n"
        "drag 1 2 3 x\n"
        "text MainWindow\n"
        "state extra\n"
        "state\n";
    EXPECT_EQ(Run(script), 1);
    std::istringstream lines(err.str());
    int errors = 0;
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 matches at the start alone, which makes it a prefix test.
        EXPECT_EQ(line.rfind("error: ", 0), 0u) << line;
        ++errors;
    }
    EXPECT_EQ(errors, 13);
    EXPECT_NE(err.str().find("error: dance: unknown command"), std::string::npos);
    EXPECT_EQ(out.str().find('{'), 0u);  // the last state still answered
}

TEST_F(ScriptDriverTest, LinesThatWouldMoveTimeBackOrOverflowItAreRefused) {
    app::Session session(options);
    session.world().log().SetStderr(false);
    app::ScriptDriver driver(session, out, err);
    // Each value parses or nearly parses as a number but must not reach the frame loop. For
    // example, 1e6 seconds in frames of 1e-13 would be 1e19 frames, more than a signed 64-bit
    // count can hold, and 2592000 in frames of 0.000001 would be about 2.6e12.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"clock +-3600", "usage: clock +SECONDS"},
        {"clock ++5", "usage: clock +SECONDS"},
        {"step 1 1e-300", "DT must be"},
        {"step 1e6 1e-13", "too many frames"},
        {"step 2592000 0.000001", "too many frames"},
        {"step +-1", "SECONDS must be"},
    };
    for (const auto& [line, reason] : cases) {
        SCOPED_TRACE(line);
        // Emptied for each case so that the prefix check sees this line's error and not the
        // previous one's.
        err.str("");
        const auto clockBefore = session.world().clock().Now();
        const double timeBefore = session.world().time().timeAsDouble();
        EXPECT_FALSE(driver.RunLine(line));
        EXPECT_EQ(err.str().rfind("error: " + line + ": ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(reason), std::string::npos) << err.str();
        // Compared exactly, without a tolerance: a refused line may not shift either clock even
        // slightly.
        EXPECT_EQ(session.world().clock().Now().micros, clockBefore.micros);
        EXPECT_EQ(session.world().time().timeAsDouble(), timeBefore);
    }
    session.Quit();
}

TEST_F(ScriptDriverTest, AnOverlongLineIsRefusedAndTheNextOneRuns) {
    // 3 << 20 is 3145728 characters, well past the 1 MB limit. The state answer at the end shows
    // that reading picks up again at the next line break.
    std::string script(3 << 20, 'x');
    script = "step " + script + "\nstate\n";
    EXPECT_EQ(Run(script), 1);
    std::string errors = err.str();
    EXPECT_EQ(errors.rfind("error: step xxx", 0), 0u);
    EXPECT_NE(errors.find("line longer than 1 MB"), std::string::npos);
    EXPECT_LT(errors.size(), 200u);  // the line is not echoed whole
    EXPECT_EQ(out.str().find('{'), 0u);
}

TEST_F(ScriptDriverTest, QuitStopsReadingAndClockMovesTheWallClock) {
    app::Session session(options);
    session.world().log().SetStderr(false);
    app::ScriptDriver driver(session, out, err);
    auto before = session.world().clock().Now();
    EXPECT_TRUE(driver.RunLine("clock +7200"));
    EXPECT_NEAR(engine::SecondsBetween(session.world().clock().Now(), before), 7200, 1e-3);
    // The state line after quit must stay unread, so `out` is expected to be empty, while quitting
    // still counts as a good run with status 0.
    std::istringstream in("quit\nstate\n");
    EXPECT_EQ(driver.Run(in), 0);
    EXPECT_TRUE(driver.quitRequested());
    EXPECT_EQ(out.str(), "");
}

TEST_F(ScriptDriverTest, LogEchoesToTheAnswerStream) {
    app::Session session(options);
    session.world().log().SetStderr(false);
    app::ScriptDriver driver(session, out, err);
    driver.RunLine("log on");
    engine::Log::Warning("hello there");
    driver.RunLine("log off");
    engine::Log::Warning("not echoed");
    // An exact match, so it also proves that the second warning was left out and that neither log
    // command prints an answer of its own.
    EXPECT_EQ(out.str(), "log warning: hello there\n");
}

TEST(SplitWordsTest, QuotesGroupWords) {
    // Runs of blanks, also at the end, yield no empty words, and the quotes are dropped while the
    // blank inside them is kept.
    EXPECT_EQ(app::SplitWords("text  MainWindow \"Root/a b\"  "),
              (std::vector<std::string>{"text", "MainWindow", "Root/a b"}));
    EXPECT_EQ(app::SplitWords(""), std::vector<std::string>{});
}

}  // namespace
