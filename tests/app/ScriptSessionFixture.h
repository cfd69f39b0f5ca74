#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/ScriptDriver.h"
#include "app/Session.h"
#include "engine/World.h"

namespace apptest {

// The game in a headless session (450 x 800 unless told) on a fresh data folder per test, driven
// by script lines; the driver's answers and errors are kept in `out` and `err`.
class ScriptSessionTest : public ::testing::Test {
  protected:
    // Starts the session and runs `warmUp` (e.g. "step 2", past the loading window).
    void StartSession(const std::string& prefix, const std::string& warmUp, int width = 450,
                      int height = 800) {
        dir = std::filesystem::temp_directory_path() /
              (prefix + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        options = {};
        options.headless = true;
        options.script = "-";
        options.dataDir = dir.string();
        options.seed = 5;
        options.width = width;
        options.height = height;
        options.clock = "2026-05-01 12:00:00";
        Open();
        if (!warmUp.empty()) driver->RunLine(warmUp);
    }
    // Closes the game as the window's close button does and starts it again on the same data
    // folder, its wall clock starting at `clock`.
    void Restart(const std::string& clock) {
        driver.reset();
        session->Quit();
        session.reset();
        options.clock = clock;
        Open();
    }
    void TearDown() override {
        driver.reset();
        if (session) session->Quit();
        session.reset();
        std::filesystem::remove_all(dir);
    }
    // Runs one line; what it printed and its error line, without their final line breaks.
    void RunLine(const std::string& line, std::string& answer, std::string& error) {
        out.str("");
        err.str("");
        driver->RunLine(line);
        answer = Chomp(out.str());
        error = Chomp(err.str());
    }
    static std::string Chomp(std::string s) {
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }

    void Open() {
        session = std::make_unique<app::Session>(options);
        session->world().log().SetStderr(false);
        driver = std::make_unique<app::ScriptDriver>(*session, out, err);
    }

    app::CommandLine options;
    std::filesystem::path dir;
    std::ostringstream out, err;
    std::unique_ptr<app::Session> session;
    std::unique_ptr<app::ScriptDriver> driver;
};

}  // namespace apptest
