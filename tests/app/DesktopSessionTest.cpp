#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/ScriptSessionFixture.h"

namespace {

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
};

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

}  // namespace
