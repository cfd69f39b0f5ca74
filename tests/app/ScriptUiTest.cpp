/*
 * Drives the game's windows by name through script lines and checks the answers of text, active,
 * click and toggle, along with the wheel call of app::ScriptUi. An element is addressed by a
 * window or root object, then a path below it, with "." for the object itself and an optional
 * [index] among children of the same name. Most tests send a line through Run and compare the
 * single string it returns. Several reach into the game first, setting a purchase count or the
 * experience, to bring a button into the state they need, and then step the game so that panels
 * can open or close.
 */
#include "app/ScriptUi.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptSessionFixture.h"
#include "app/ScriptDriver.h"
#include "app/Session.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/economy/GameMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/HatchData.h"
#include "game/ui/MainWindow.h"

namespace {

// The game in a headless session, driven by script lines; answers and errors are kept.
class ScriptUiTest : public apptest::ScriptSessionTest {
  protected:
    void SetUp() override { StartSession("hatchery-scriptui-", "step 1"); }
    // Runs one line; the answer it printed, or the error line.
    std::string Run(const std::string& line) {
        // Folds both streams into one string, so a single comparison tells success from failure. A
        // click or toggle that works prints nothing, so an empty result means it was carried out.
        std::string answer, error;
        RunLine(line, answer, error);
        return error.empty() ? answer : error;
    }
};

TEST_F(ScriptUiTest, TextAndActiveAnswerForWindowsAndRootObjects) {
    EXPECT_EQ(Run("text TopDataWindow Root/up/btnLevel/txt"),
              "text TopDataWindow Root/up/btnLevel/txt = \"LEVEL 1\"");
    EXPECT_EQ(Run("text TopDataWindow Root/up/BG/Coin/Text"),
              "text TopDataWindow Root/up/BG/Coin/Text = \"8.0K\"");
    EXPECT_EQ(Run("active MainWindow Root/Down"), "active MainWindow Root/Down = false");
    EXPECT_EQ(Run("active TopDataWindow Root/up/btnLevel"),
              "active TopDataWindow Root/up/btnLevel = true");
    // An inactive window is still found and answers false; being hidden is not a lookup error
    // here, unlike for click.
    EXPECT_EQ(Run("active LoadingWindow ."), "active LoadingWindow . = false");

    // Texts are JSON strings, escapes included.
    auto* probe = session->world().CreateObject("Probe");
    // A plain root object, not a window, which shows that the first word may name either. The
    // quotes and the line break in its text must come back escaped, so that the answer stays on
    // one line.
    probe->AddComponent<engine::Text>()->SetText("say \"hi\"\nnow");
    EXPECT_EQ(Run("text Probe ."), "text Probe . = \"say \\\"hi\\\"\\nnow\"");
}

TEST_F(ScriptUiTest, LookupErrorsNameWhatIsMissing) {
    // One case for each stage at which a line can fail: the window, the path below it, the
    // component on the element, and its being active.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"text Nobody Root", "no window or root object named Nobody"},
        {"text TopDataWindow Root/up/nothing", "no element Root/up/nothing under"},
        {"text TopDataWindow Root/up", "has no text"},
        // The loading window has closed by now.
        {"click LoadingWindow BG", "LoadingWindow BG is inactive"},
    };
    for (const auto& [line, reason] : cases) {
        std::string answer = Run(line);
        // The error repeats the whole line before the reason, so a reader of a long script can
        // tell which line failed.
        EXPECT_EQ(answer.rfind("error: " + line + ": ", 0), 0u) << answer;
        EXPECT_NE(answer.find(reason), std::string::npos) << answer;
    }
}

TEST_F(ScriptUiTest, AnIndexPicksOneOfSeveralSameNamedChildren) {
    const std::string content = "Root/Down/Upgrades/Chicken/Viewport/Content";
    engine::GameObject* list = game::MainWindow::Instance()->gameObject()->Find(content);
    ASSERT_NE(list, nullptr);
    // The list must hold one item per type and nothing else, because the loop below takes the
    // script's index and the child's position to be the same number.
    ASSERT_EQ(list->childCount(), game::ChickenMgr::MaxType);
    // The first, one in the middle and the last, to catch an index that is off by one at either
    // end.
    for (int i : {0, 7, game::ChickenMgr::MaxType - 1}) {
        SCOPED_TRACE(i);
        const std::string item = content + "/ChickenItem(Clone)[" + std::to_string(i) + "]";
        engine::GameObject* child = list->GetChild(i);
        std::string label = child->Find("txtLevel")->GetComponent<engine::Text>()->text();
        // The expected label is read straight from the object tree and quoted with the JSON
        // library, so the test does not depend on what the labels say.
        EXPECT_EQ(Run("text MainWindow " + item + "/txtLevel"),
                  "text MainWindow " + item + "/txtLevel = " + nlohmann::json(label).dump());
        EXPECT_EQ(
            Run("active MainWindow " + item),
            "active MainWindow " + item + " = " + (child->activeInHierarchy() ? "true" : "false"));
    }
    // Indices count from 0, so with twenty items the last is 19 and 20 is one past the end. It
    // must be refused and not fall back to another item.
    std::string beyond = Run("active MainWindow " + content + "/ChickenItem(Clone)[20]");
    EXPECT_NE(beyond.find("no element"), std::string::npos) << beyond;

    // A child whose own name ends in brackets is found by that name first.
    auto* probe = session->world().CreateObject("Probe");
    // Two children share the name a and a third is really called a[0]. Each shows its own name as
    // text, so the answer reveals which one was found.
    for (const char* name : {"a", "a", "a[0]"})
        session->world().CreateObject(name, probe)->AddComponent<engine::Text>()->SetText(name);
    // Sets the second a apart from the first, which would otherwise give the same answer.
    probe->GetChild(1)->GetComponent<engine::Text>()->SetText("second");
    EXPECT_EQ(Run("text Probe a[1]"), "text Probe a[1] = \"second\"");
    // By index this would be the first a, with the text "a"; the literal name wins and gives
    // "a[0]".
    EXPECT_EQ(Run("text Probe a[0]"), "text Probe a[0] = \"a[0]\"");
    EXPECT_EQ(Run("text Probe a"), "text Probe a = \"a\"");
}

TEST_F(ScriptUiTest, ClickPressesTheElementAndRefusesHiddenOrCoveredOnes) {
    // The upgrade button shows from the first purchase on.
    std::string hidden = Run("click MainWindow Root/BG/Buttons/BtnUpgrade");
    EXPECT_NE(hidden.find("is inactive"), std::string::npos) << hidden;
    // The icon takes no touches: a press at its centre lands on what lies below.
    std::string covered = Run("click TopDataWindow Root/up/BG/Coin/imgIcon");
    // The error also names what the press would have hit, here InputProxy, so the writer of a
    // script can see what is in the way.
    EXPECT_NE(covered.find("lands on"), std::string::npos) << covered;
    EXPECT_NE(covered.find("InputProxy"), std::string::npos) << covered;

    // Stands in for a first purchase, which is what makes the upgrade button show.
    game::ChickenMgr::Instance().GetHatchData(1)->TotalBuyCount().SetValue(1);
    EXPECT_EQ(Run("click MainWindow Root/BG/Buttons/BtnUpgrade"), "");
    // Gives the panel time to open before its pages are looked at.
    Run("step 0.5");
    EXPECT_EQ(Run("active MainWindow Root/Down/Upgrades/Chicken"),
              "active MainWindow Root/Down/Upgrades/Chicken = true");
    // The close button can be clicked but is not a toggle, so the command refuses it and does not
    // press it instead.
    std::string notToggle = Run("toggle MainWindow Root/Down/close/btnClose");
    EXPECT_NE(notToggle.find("is not a toggle"), std::string::npos) << notToggle;
    // The quotes are needed because the path contains a blank; without them the line would split
    // into one word too many.
    EXPECT_EQ(Run("toggle MainWindow \"Root/Down/pagination/Button (1)\""), "");
    EXPECT_EQ(Run("active MainWindow Root/Down/Upgrades/Coop"),
              "active MainWindow Root/Down/Upgrades/Coop = true");
    // The pages exclude each other: switching Coop on must also have switched Chicken off, with no
    // step in between.
    EXPECT_EQ(Run("active MainWindow Root/Down/Upgrades/Chicken"),
              "active MainWindow Root/Down/Upgrades/Chicken = false");
    EXPECT_EQ(Run("click MainWindow Root/Down/close/btnClose"), "");
    Run("step 0.5");
    EXPECT_EQ(Run("active MainWindow Root/Down"), "active MainWindow Root/Down = false");
}

TEST_F(ScriptUiTest, WheelScrollsTheListUnderTheElementAndRefusesWhereNoneIs) {
    game::ChickenMgr::Instance().GetHatchData(1)->TotalBuyCount().SetValue(1);
    ASSERT_EQ(Run("click MainWindow Root/BG/Buttons/BtnUpgrade"), "");
    Run("step 0.5");
    // Built directly, not through the driver, so that Wheel can be called with an element and a
    // label. The callback plays one frame of a sixtieth of a second, which lets the game take in
    // the input that ScriptUi sends.
    app::ScriptUi ui(session->world(), [this] { session->Frame(1.0f / 60.0f); });
    std::string error;
    engine::GameObject* list =
        ui.Find("MainWindow", "Root/Down/Upgrades/Chicken/Viewport/Content", error);
    ASSERT_NE(list, nullptr) << error;
    auto* scroll = list->GetComponentInParent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // The panel has just opened, so this is the position at the start of the list. It falls as the
    // list moves towards later items.
    const float top = scroll->verticalNormalizedPosition();
    // Twenty chicken types do not fit the view: a turn towards the user shows later items.
    EXPECT_EQ(ui.Wheel(list->parent(), "the list", -2.f), "");
    EXPECT_LT(scroll->verticalNormalizedPosition(), top);
    // Far more than the list can scroll, so this also checks that it stops at its start and does
    // not run past it.
    EXPECT_EQ(ui.Wheel(list->parent(), "the list", 100.f), "");
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), top);

    engine::GameObject* level = ui.Find("TopDataWindow", "Root/up/btnLevel", error);
    ASSERT_NE(level, nullptr) << error;
    // The reason uses the label handed to Wheel, which is there for the message and plays no part
    // in finding the element.
    EXPECT_EQ(ui.Wheel(level, "the level button", 1.f), "no list scrolls under the level button");
}

TEST_F(ScriptUiTest, ClickingTheLevelButtonLevelsUpWhenTheExperienceSuffices) {
    auto& game = game::GameMgr::Instance();
    // Enough experience to leave level 1. The short step lets the label change to LEVEL UP before
    // it is read.
    game.Exp().SetValue(50);
    Run("step 0.1");
    EXPECT_EQ(Run("text TopDataWindow Root/up/btnLevel/txt"),
              "text TopDataWindow Root/up/btnLevel/txt = \"LEVEL UP\"");
    EXPECT_EQ(Run("click TopDataWindow Root/up/btnLevel"), "");
    EXPECT_EQ(game.Level().Value(), 2);
    // Read without another step, so the label must already be up to date when the click returns.
    EXPECT_EQ(Run("text TopDataWindow Root/up/btnLevel/txt"),
              "text TopDataWindow Root/up/btnLevel/txt = \"LEVEL 2\"");
}

}  // namespace
