#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Session.h"
#include "engine/World.h"
#include "game/economy/GameMgr.h"

namespace {

namespace fs = std::filesystem;

// Starting over ends the run as quitting does, then deletes the save as deleting the data
// folder would (the log stays) and starts a new run on the same folder.
TEST(StartOver, ClearsTheSaveAndStartsAFreshRunInTheSameFolder) {
    fs::path dir = fs::temp_directory_path() / ("hatchery-startover-" + std::to_string(getpid()));
    fs::remove_all(dir);
    app::CommandLine options;
    options.headless = true;
    options.dataDir = dir.string();
    options.seed = 3;
    options.clock = "2026-05-01 12:00:00";
    double fresh = 0;
    {
        app::Session session(options);
        session.world().log().SetStderr(false);
        for (int i = 0; i < 90; ++i) session.Frame(1.0f / 30);
        fresh = game::GameMgr::Instance().Coin().Value();
        game::GameMgr::Instance().Coin().SetValue(fresh + 123456);
        std::ofstream(dir / "stray.txt") << "left by an older version";
        session.world().RequestStartOver();
        session.Frame(1.0f / 30);
        session.world().log().SetStderr(false);
        EXPECT_FALSE(session.world().startOverRequested());
        EXPECT_FALSE(fs::exists(dir / "stray.txt"));
        EXPECT_TRUE(fs::exists(dir / "hatchery.log"));
        for (int i = 0; i < 90; ++i) session.Frame(1.0f / 30);
        EXPECT_DOUBLE_EQ(game::GameMgr::Instance().Coin().Value(), fresh);
        session.Quit();
    }
    // And the fresh save is the one found next time.
    app::Session again(options);
    again.world().log().SetStderr(false);
    for (int i = 0; i < 90; ++i) again.Frame(1.0f / 30);
    EXPECT_DOUBLE_EQ(game::GameMgr::Instance().Coin().Value(), fresh);
    again.Quit();
    fs::remove_all(dir);
}

}  // namespace
