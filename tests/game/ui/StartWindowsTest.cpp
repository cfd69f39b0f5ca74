#include <gtest/gtest.h>

#include "game/ui/ControlWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/UiGame.h"

namespace game {
namespace {

using testing::UiGame;

TEST(StartWindows, LoadingGivesWayToTheFarmWindowsInOrder) {
    platform::MemoryPreferenceStore store;
    UiGame game(store);
    game.Frames(1);
    // The loading window covers the screen while the tables load.
    ASSERT_TRUE(game.IsOpen("LoadingWindow"));
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(
        WindowMgr::Instance().openList(),
        (std::vector<std::string>{"ControlWindow", "TopDataWindow", "MainWindow", "MsgTipWindow"}));
    EXPECT_FALSE(LoadingWindow::Instance()->hasOpen());
    game.Frames(15);  // its fade
    EXPECT_FALSE(LoadingWindow::Instance()->gameObject()->activeSelf());
    // The farm's windows stay visible together.
    for (BaseWindow* w : WindowMgr::Instance().OpenWindowList())
        EXPECT_TRUE(w->gameObject()->activeInHierarchy()) << w->WindowName();
    // Every control the windows and items look up is where they look for it.
    EXPECT_EQ(game.test().Count(engine::LogLevel::Warning, "GetChildControl"), 0);
    for (const auto& line : game.world().log().Captured())
        EXPECT_FALSE(line.level >= engine::LogLevel::Warning &&
                     (line.text.find("GetChildControl") != std::string::npos ||
                      line.text.find("ui/") != std::string::npos ||
                      line.text.find("window") != std::string::npos))
            << line.text;
}

}  // namespace
}  // namespace game
