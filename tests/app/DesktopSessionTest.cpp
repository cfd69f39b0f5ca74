#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/HostGuard.h"
#include "app/ScriptSessionFixture.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "game/economy/GameMgr.h"
#include "game/economy/TimeMgr.h"
#include "game/ui/OfflineWindow.h"

namespace {

class ThrowsEveryFrame : public engine::Component {
  protected:
    void Update() override { throw std::runtime_error("a broken part"); }
};

// The game as a desktop player meets it: restarts, focus, minimising, long absences.
class DesktopSessionTest : public apptest::ScriptSessionTest {
  protected:
    nlohmann::json State() {
        std::string answer, error;
        RunLine("state", answer, error);
        EXPECT_EQ(error, "");
        return nlohmann::json::parse(answer, nullptr, false);
    }
    void Run(const std::string& line) {
        std::string answer, error;
        RunLine(line, answer, error);
        EXPECT_EQ(error, "") << line;
    }
    // Runs the lines of a script, one per line.
    void RunScript(const std::string& script) {
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);) Run(line);
    }
    // The offline earnings on offer now, 0 when the window is not up.
    double Offered() {
        game::OfflineWindow* window = game::OfflineWindow::Instance();
        return window && window->hasOpen() ? window->reward() : 0;
    }
    static double PaidFor(double seconds, double earnPerSec) {
        return game::OfflineWindow::RewardFor(seconds, earnPerSec);
    }
};

struct AwayCase {
    const char* name;
    const char* script;  // from two seconds into a first start
    double unpaidSeconds;
};

TEST_F(DesktopSessionTest, WallTimeIsPaidOnceByTheFarmOrByTheOfflineOffer) {
    const AwayCase cases[] = {
        // The farm ran all along: it earned its own coins.
        {"unfocused 15 min", "focus off\nstep 900 0.5\nfocus on", 0},
        {"minimised 15 min", "focus off\npause on\nstep 900 0.5\npause off\nfocus on", 900},
        // Some window managers take no focus away on minimising: the restore is the return.
        {"minimised 15 min, focus kept", "pause on\nstep 900 0.5\npause off", 900},
        {"unfocused 5 min, then minimised 10",
         "focus off\nstep 300 0.5\npause on\nstep 600 0.5\npause off\nfocus on", 600},
        // A focus gain with no loss before it: the span was taken already.
        {"focus gained again after taking the offer",
         "focus off\npause on\nstep 900 0.5\npause off\nfocus on\nstep 1.5\n"
         "click OfflineWindow Root/BG/btnClose\nstep 1\nfocus on",
         0},
    };
    for (const AwayCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartSession("hatchery-desktop-", "step 2");
        const double earnPerSec = State()["earnPerSec"].get<double>();
        ASSERT_GT(earnPerSec, 0);
        RunScript(c.script);
        Run("step 1.5");  // the offer opens a second after the return
        EXPECT_NEAR(Offered(), PaidFor(c.unpaidSeconds, earnPerSec), earnPerSec * 0.1 * 2);
        if (c.unpaidSeconds > 0) {
            EXPECT_GT(Offered(), 0);
        }
        TearDown();
    }
}

TEST_F(DesktopSessionTest, AClosedSpanIsOfferedOnceOnTheNextStart) {
    StartSession("hatchery-desktop-", "step 2");
    const double earnPerSec = State()["earnPerSec"].get<double>();
    Restart("2026-05-01 12:15:02");  // quit at 12:00:02, back 15 minutes later
    Run("step 2.5");
    EXPECT_NEAR(Offered(), PaidFor(900, earnPerSec), earnPerSec * 0.1 * 2);
    // Taken: a focus gain after it offers nothing more.
    Run("click OfflineWindow Root/BG/btnClose");
    Run("step 1");
    Run("focus on");
    Run("step 1.5");
    EXPECT_EQ(Offered(), 0);
    EXPECT_LT(game::TimeMgr::Instance().GetOfflineSeconds(), 2);
}

TEST_F(DesktopSessionTest, QuitBeforeTheFirstLessonBringsItBackNextLaunch) {
    StartSession("hatchery-desktop-", "step 0.5");
    ASSERT_EQ(State()["guide"]["Merge"], "NotStart");
    Restart("2026-05-01 12:01:00");
    Run("step 2");
    nlohmann::json state = State();
    EXPECT_EQ(state["guide"]["Merge"], "Starting");
    ASSERT_EQ(state["chickens"].size(), 3u);
    // The lesson can be done: the flock is not frozen for good.
    Run("dragw 8.65 -28.35 8.12 -25.21");
    Run("step 1");
    state = State();
    EXPECT_EQ(state["guide"]["Merge"], "Completed");
    EXPECT_EQ(state["highestType"], 2);
}

TEST_F(DesktopSessionTest, AFailureThatReachesTheHostStillSavesTheFarm) {
    StartSession("hatchery-desktop-", "step 2");
    session->world().log().StartCapture();
    game::GameMgr::Instance().Coin().SetValue(123456);  // not flushed yet
    int status = app::RunGuarded(*session, []() -> int { throw std::runtime_error("boom"); });
    EXPECT_EQ(status, app::kFatalStatus);
    EXPECT_TRUE(session->world().log().CapturedContains("fatal: boom; saving and closing"));
    EXPECT_TRUE(session->quit());
    Restart("2026-05-01 12:00:10");
    Run("step 2");
    EXPECT_EQ(State()["coins"], 123456);
}

TEST_F(DesktopSessionTest, AThrowingComponentIsTurnedOffAndTheGameGoesOn) {
    StartSession("hatchery-desktop-", "step 2");
    session->world().CreateObject("Broken")->AddComponent<ThrowsEveryFrame>();
    const double before = State()["t"].get<double>();
    Run("step 1");
    nlohmann::json state = State();
    EXPECT_NEAR(state["t"].get<double>(), before + 1, 0.02);
    EXPECT_EQ(state["gameState"], "Main");
    Run("dragw 8.65 -28.35 8.12 -25.21");
    Run("step 1");
    EXPECT_EQ(State()["highestType"], 2);
}

}  // namespace
