/*
 * Opens the pop-ups by name, one after another, through WindowMgr and checks what they share:
 * canvas, mask, final scale and the farm windows still showing beneath. The log is read once at
 * the end for load failures from the whole run. A second test covers the notice window, which is
 * open from the start on a canvas of its own and must survive a pop-up opening.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/LevelWindow.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/NewChickenWindow.h"
#include "game/ui/OfflineWindow.h"
#include "game/ui/PopupTestSupport.h"
#include "game/ui/RateWindow.h"
#include "game/ui/SpinWindow.h"
#include "game/ui/TaskWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowMgr.h"

namespace game {
namespace {

using testing::PopupTest;

using PopupAssets = PopupTest;

// Every pop-up loads from its asset with each control where its code looks for it, sits on the
// modal canvas, grows in over a dimming mask, and leaves the farm windows visible beneath.
TEST_F(PopupAssets, EveryPopUpOpensOverAMaskWithAllItsControls) {
    const std::vector<std::string> popups{"LevelWindow",      "OfflineWindow", "FlyRewardWindow",
                                          "NewChickenWindow", "TaskWindow",    "SpinWindow",
                                          "RateWindow"};
    WindowMgr& mgr = WindowMgr::Instance();
    for (const std::string& name : popups) {
        SCOPED_TRACE(name);
        mgr.OpenWindow(name);
        // Gives the grow-in time to end; the scale check below expects exactly 1.
        game.Frames(12);
        BaseWindow* w = mgr.FindWindow(name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->hasOpen());
        EXPECT_EQ(w->windowInfo()->windowType, WindowType::Modal);
        EXPECT_EQ(w->gameObject()->parent(), UIRootTwoD::Instance()->modalCanvas()->gameObject());
        ASSERT_NE(w->mask(), nullptr);
        EXPECT_TRUE(w->mask()->activeSelf());
        // The mask is the sibling directly before its window, for example 3 and 4, so nothing can
        // slip in between them.
        EXPECT_EQ(w->mask()->GetSiblingIndex() + 1, w->gameObject()->GetSiblingIndex());
        EXPECT_EQ(w->transform().localScale(), engine::Vec3(1));
        for (const char* farm : {"MainWindow", "TopDataWindow"})
            EXPECT_TRUE(mgr.FindWindow(farm)->gameObject()->activeInHierarchy()) << farm;
        // Closing deactivates the window but keeps the object, which is why w can still be read
        // after the wait. It also clears the way for the next name.
        mgr.CloseWindow(name);
        game.Frames(12);
        EXPECT_FALSE(w->gameObject()->activeSelf());
    }
    // A line fails only if it is a warning or worse and also mentions GetChildControl or "Failed";
    // unrelated warnings pass.
    for (const auto& line : world().log().Captured())
        EXPECT_FALSE(line.level >= engine::LogLevel::Warning &&
                     (line.text.find("GetChildControl") != std::string::npos ||
                      line.text.find("Failed") != std::string::npos))
            << line.text;
}

TEST_F(PopupAssets, TheNoticeStaysOpenAboveThePopUps) {
    // Nothing here opens the notice: it has to exist and be open once the game has started.
    MsgTipWindow* tip = MsgTipWindow::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(game.IsOpen("MsgTipWindow"));
    EXPECT_TRUE(tip->windowInfo()->IsMainWindow);
    EXPECT_EQ(tip->gameObject()->parent(), UIRootTwoD::Instance()->tipCanvas()->gameObject());
    // A pop-up opened after it does not hide it.
    WindowMgr::Instance().OpenWindow<TaskWindow>();
    game.Frames(12);
    EXPECT_TRUE(tip->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace game
