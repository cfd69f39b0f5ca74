// Every screen shape the game must fit: the farm screen past the tutorial's start and each window
// over it, with every control and text whole on screen and clear of the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptSessionFixture.h"
#include "app/LayoutCheck.h"
#include "game/ui/WindowMgr.h"

namespace {

struct Shape {
    int width, height;
};

std::string Name(const testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class LayoutTest : public apptest::ScriptSessionTest, public testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        StartSession("hatchery-layout-", "step 2", GetParam().width, GetParam().height);
        // The bonus balloon flies in from off the screen, and only with an advert to offer.
        Run("ads unready");
        // Merge, sweep the eggs and buy: the bottom buttons show from here on.
        for (const char* line :
             {"dragw 8.65 -28.35 8.12 -25.21", "step 3", "click NewChickenWindow Root/btnOK",
              "step 22", "dragw 5 -30 13 -30 20", "dragw 5 -28 13 -28 20", "dragw 5 -26 13 -26 20",
              "dragw 5 -24 13 -24 20", "step 1", "click MainWindow Root/BG/Buttons/BtnEgg",
              "step 2"})
            Run(line);
    }
    void Run(const std::string& line) {
        std::string answer, error;
        RunLine(line, answer, error);
        ASSERT_EQ(error, "") << line;
    }
    void ExpectSound(const std::string& what) {
        for (const std::string& p : app::LayoutProblems(session->world()))
            ADD_FAILURE() << what << ": " << p;
    }
};

TEST_P(LayoutTest, TheFarmScreenShowsEveryControlWholeAndApart) {
    std::string active, error;
    RunLine("active MainWindow Root/BG/Buttons/BtnUpgrade", active, error);
    ASSERT_NE(active.find("= true"), std::string::npos) << "the bottom buttons are not showing";
    ExpectSound("farm screen");
}

TEST_P(LayoutTest, TheUpgradePanelFitsOnEveryPage) {
    Run("click MainWindow Root/BG/Buttons/BtnUpgrade");
    Run("step 1");
    for (const char* page : {"Button", "Button (1)", "Button (2)", "Button (3)"}) {
        Run(std::string("toggle MainWindow \"Root/Down/pagination/") + page + "\"");
        Run("step 1");
        ExpectSound(std::string("upgrade page ") + page);
    }
}

TEST_P(LayoutTest, EveryWindowFitsOverTheFarm) {
    for (const char* window :
         {"TaskWindow", "SpinWindow", "LevelWindow", "OfflineWindow", "NewChickenWindow",
          "RateWindow", "FlyRewardWindow", "SettingsWindow", "ShopWindow"}) {
        game::WindowMgr::Instance().OpenWindow(window);
        Run("step 1");
        ExpectSound(window);
        game::WindowMgr::Instance().CloseWindow(window);
        Run("step 1");
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, LayoutTest,
                         testing::Values(Shape{360, 800}, Shape{450, 800}, Shape{1080, 2340},
                                         Shape{768, 1024}, Shape{1024, 768}),
                         Name);

}  // namespace
