// The game killed at a table of moments after buying a chicken: the next start shows either the
// farm before the purchase with the coins before it, or the bought chicken with the coins it
// cost, never the coins spent without the chicken; and a kill after the next timed flush keeps
// the purchase.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "engine/World.h"
#include "platform/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Counts {
    double coins = -1;
    size_t chickens = 0;  // on the farm and still to hatch
};

Counts CountsOf(app::Session& session) {
    Json state = Json::parse(session.StateJson());
    Counts c;
    c.coins = state.value("coins", -1.0);
    c.chickens = state.value("chickens", Json::array()).size() +
                 state.value("hatchQueue", Json::array()).size() +
                 state.value("hatching", Json::array()).size();
    return c;
}

class KillAfterPurchaseTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("hatchery-kill-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        options_.headless = true;
        options_.script = "-";
        options_.dataDir = dir_.string();
        options_.seed = 9;
        options_.clock = "2026-05-01 12:00:00";
        platform::SqlitePreferenceStore seed((dir_ / "prefs.db").string());
        seed.SetString("GameCoin", "5000");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Starts the game and runs it past the loading window and the first flush.
    std::unique_ptr<app::Session> Launch() {
        auto session = std::make_unique<app::Session>(options_);
        session->world().log().SetStderr(false);
        for (int i = 0; i < 120; ++i) session->Frame(1.0f / 60);
        return session;
    }

    fs::path dir_;
    app::CommandLine options_;
};

// The parameter: frames of 1/60 s between the purchase and the kill.
TEST_P(KillAfterPurchaseTest, TheNextStartShowsTheCoinsAndChickensOfOneMoment) {
    {
        // The first lessons, which hold the buy button back, and the free first purchase,
        // then a commit.
        auto first = Launch();
        first->Drag(true, 8.65, -28.35, 8.12, -25.21, 10);
        for (int i = 0; i < 180; ++i) first->Frame(1.0f / 60);
        first->Click("NewChickenWindow", "Root/btnOK", false);
        for (int i = 0; i < 22 * 60; ++i) first->Frame(1.0f / 60);
        for (double z = -30; z <= -24; z += 1) first->Drag(true, 5, z, 13, z, 20);
        for (int i = 0; i < 60; ++i) first->Frame(1.0f / 60);
        first->Click("MainWindow", "Root/BG/Buttons/BtnEgg", false);
        for (int i = 0; i < 60; ++i) first->Frame(1.0f / 60);
        first->Focus(false);
        first->Focus(true);
    }
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto session = Launch();
        Counts before = CountsOf(*session);
        session->Click("MainWindow", "Root/BG/Buttons/BtnEgg", false);
        Counts after = CountsOf(*session);
        double both[4] = {before.coins, static_cast<double>(before.chickens), after.coins,
                          static_cast<double>(after.chickens)};
        if (::write(report[1], both, sizeof both) != sizeof both) ::_exit(3);
        for (int i = 0; i < GetParam(); ++i) session->Frame(1.0f / 60);
        ::raise(SIGKILL);
    }
    ::close(report[1]);
    double both[4] = {};
    ASSERT_EQ(::read(report[0], both, sizeof both), static_cast<ssize_t>(sizeof both));
    ::close(report[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    Counts before{both[0], static_cast<size_t>(both[1])};
    Counts after{both[2], static_cast<size_t>(both[3])};
    ASSERT_LT(after.coins, before.coins) << "the purchase did not go through";
    ASSERT_EQ(after.chickens, before.chickens + 1);

    auto again = Launch();
    Counts now = CountsOf(*again);
    // Nothing but the purchase spends here, while the farm may earn: the coins of a moment
    // before it are at least those before, and after it at least those after.
    bool asBefore = now.chickens == before.chickens && now.coins >= before.coins;
    bool asAfter = now.chickens == after.chickens && now.coins >= after.coins;
    EXPECT_TRUE(asBefore || asAfter)
        << "coins " << now.coins << " with " << now.chickens << " chickens; before the purchase "
        << before.coins << " with " << before.chickens << ", after " << after.coins << " with "
        << after.chickens;
    if (GetParam() > 31 * 60) {
        EXPECT_TRUE(asAfter) << "a timed flush came between the purchase and the kill";
    }
    again->Quit();
}

INSTANTIATE_TEST_SUITE_P(Moments, KillAfterPurchaseTest,
                         ::testing::Values(0, 1, 20, 600, 1795, 1805, 1900, 2200));

}  // namespace
