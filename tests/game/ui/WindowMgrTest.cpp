/*
 * Drives WindowMgr through opening, covering, recovering and closing windows made from small JSON
 * assets, and checks the order of their hooks, their visibility, masks and position in the stack.
 * The fixture writes the assets into a temporary folder, starts a test world on it and registers
 * the window classes under the names that the assets use. Each window notes its hooks in one
 * shared list, which a test empties with TakeHooks before the step it wants to look at. Animated
 * windows finish opening and closing only as frames run, whereas the list of open windows changes
 * within the call.
 */
#include "game/ui/WindowMgr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/GameTestWorld.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowState.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// Every hook a window runs, in order, as "Name.Hook".
std::vector<std::string>* g_hooks = nullptr;

// Notes each hook under the window's own name, so one list shows how the hooks of several windows
// interleave. OnClose, OnCover and OnRecover also pass on to BaseWindow; the others replace the
// inherited hook with just the note.
template <class Self>
class Recording : public BaseWindowWrapper<Self> {
  public:
    void InitCtrl() override { Note("InitCtrl"); }
    void OnPreOpen() override { Note("OnPreOpen"); }
    void OnOpen() override { Note("OnOpen"); }
    void OnPreClose() override { Note("OnPreClose"); }
    void OnClose() override {
        Note("OnClose");
        BaseWindow::OnClose();
    }
    void InitMsg() override { Note("InitMsg"); }
    void ClearMsg() override { Note("ClearMsg"); }
    void InitBtn() override { Note("InitBtn"); }
    void OnCover() override {
        Note("OnCover");
        BaseWindow::OnCover();
    }
    void OnRecover() override {
        Note("OnRecover");
        BaseWindow::OnRecover();
    }

  private:
    void Note(const char* hook) {
        // The list is null outside a test's own span, and hooks that run then are dropped. The
        // base class depends on Self, so its member has to be reached through this.
        if (g_hooks) g_hooks->push_back(this->WindowName() + "." + hook);
    }
};

// A pop-up over a dimming mask that scales in and out and closes on the empty area.
class PopupWindow : public Recording<PopupWindow> {};
// A second pop-up without animations.
class PlainWindow : public Recording<PlainWindow> {};
// A screen that stays visible under others.
class HomeWindow : public Recording<HomeWindow> {};
// Slides in from below on the modal layer.
class SheetWindow : public Recording<SheetWindow> {};
// Its asset carries a component of another class.
class WrongWindow : public Recording<WrongWindow> {};
// Its asset has no window component at all.
class BareWindow : public Recording<BareWindow> {};
// Never given an asset.
class MissingWindow : public Recording<MissingWindow> {};

// Builds a window that fills its parent, with a 400 x 300 content box that takes taps. An empty
// component name leaves the window component out, which is how the bare window is made. The info
// may be passed as {}: that is a null value, and setting "type" turns it into an object.
nlohmann::json WindowAsset(const std::string& component, nlohmann::json info) {
    info["type"] = "WindowInfo";
    nlohmann::json components = nlohmann::json::array({{{"type", "RectTransform"},
                                                        {"anchorMin", {0, 0}},
                                                        {"anchorMax", {1, 1}},
                                                        {"sizeDelta", {0, 0}}}});
    if (!component.empty()) components.push_back({{"type", component}});
    components.push_back(info);
    nlohmann::json content = {{"name", "Content"},
                              {"components",
                               {{{"type", "RectTransform"}, {"sizeDelta", {400, 300}}},
                                {{"type", "Image"}, {"raycastTarget", true}}}}};
    return {{"name", component}, {"components", components}, {"children", {content}}};
}

class WindowStackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // folders.
        root = fs::temp_directory_path() /
               ("hatchery-windows-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and copy_file fails
        // when its target already exists.
        fs::remove_all(root);
        fs::create_directories(root / "ui" / "Prefab");
        fs::path shipped = fs::path(HATCHERY_TEST_ASSET_DIR) / "ui";
        // The root canvas, mask and empty-area assets are the shipped ones, so the tests cover the
        // real layout; the windows themselves are made up here.
        fs::copy_file(shipped / "UIRootTwoD.json", root / "ui" / "UIRootTwoD.json");
        for (const char* prefab : {"WindowMask.json", "WindowClose.json"})
            fs::copy_file(shipped / "Prefab" / prefab, root / "ui" / "Prefab" / prefab);
        // The numbers matter to the tests: a 0.3 s animation is over after eight frames of 0.05 s,
        // and mask and closeOnEmpty create the two helper objects that are checked later.
        Write("PopupWindow", WindowAsset("PopupWindow", {{"windowType", "Modal"},
                                                         {"animType", "ScaleAndAlpha"},
                                                         {"closeAnimType", "Scale"},
                                                         {"animTime", 0.3},
                                                         {"mask", true},
                                                         {"closeOnEmpty", true}}));
        Write("PlainWindow", WindowAsset("PlainWindow", {{"windowType", "Modal"}, {"mask", true}}));
        Write("HomeWindow", WindowAsset("HomeWindow", {{"IsMainWindow", true}, {"group", -1}}));
        // Group 2 is used by the group-closing test. The sheet starts 1000 units below its open
        // position, so a move that was broken off can be read from its y.
        Write("SheetWindow", WindowAsset("SheetWindow", {{"windowType", "Modal"},
                                                         {"animType", "Position"},
                                                         {"closeAnimType", "Position"},
                                                         {"animTime", 0.5},
                                                         {"defaultPos", {0, -1000, 0}},
                                                         {"openPos", {0, 0, 0}},
                                                         {"group", 2}}));
        // Filed as WrongWindow but carrying PlainWindow's component, so the class found does not
        // match the one asked for.
        Write("WrongWindow", WindowAsset("PlainWindow", {}));
        Write("BareWindow", WindowAsset("", {}));

        test = std::make_unique<testing::GameTestWorld>(nullptr, root.string());
        auto& r = test->world.registry();
        // The names must equal the "type" strings in the assets, since those are what the
        // components are created from. MissingWindow has neither an asset nor an entry here.
        r.Register<WindowInfo>("WindowInfo");
        r.Register<UIRootTwoD>("UIRootTwoD");
        r.Register<PopupWindow>("PopupWindow");
        r.Register<PlainWindow>("PlainWindow");
        r.Register<HomeWindow>("HomeWindow");
        r.Register<SheetWindow>("SheetWindow");
        r.Register<WrongWindow>("WrongWindow");
        r.Register<BareWindow>("BareWindow");
        // Set last, so that hooks are recorded only once the world is complete.
        g_hooks = &hooks;
    }
    void TearDown() override {
        // Cleared before the world goes, so hooks that run during its destruction are not
        // recorded. The folder is deleted after the world that was started on it.
        g_hooks = nullptr;
        test.reset();
        fs::remove_all(root);
    }

    void Write(const std::string& name, const nlohmann::json& asset) {
        // The stream is a temporary, flushed and closed at the end of the statement, so the file
        // is complete before the world can read it. The "Win_" prefix is part of the path that
        // windows are loaded from.
        std::ofstream(root / "ui" / ("Win_" + name + ".json")) << asset.dump(1);
    }
    // One frame lasts 0.05 s unless told otherwise, so n frames are n / 20 seconds; the frame
    // counts in the tests are chosen against the animation times.
    void Frames(int n, float dt = 0.05f) { test->Frames(n, dt); }
    WindowMgr& mgr() { return WindowMgr::Instance(); }
    // Accepts null and calls it hidden, so it also works for a window that failed to load.
    // MaskShown below needs a real window.
    static bool Shown(BaseWindow* w) { return w && w->gameObject()->activeSelf(); }
    static bool MaskShown(BaseWindow* w) { return w->mask() && w->mask()->activeSelf(); }
    // Hooks recorded since the last call.
    std::vector<std::string> TakeHooks() {
        std::vector<std::string> out;
        // Swapping empties the member in place, so g_hooks goes on pointing at the same vector.
        out.swap(hooks);
        return out;
    }

    fs::path root;
    std::vector<std::string> hooks;
    std::unique_ptr<testing::GameTestWorld> test;
};

using Hooks = std::vector<std::string>;

TEST_F(WindowStackTest, HooksRunInOrderForAnimatedAndPlainWindows) {
    mgr().OpenWindow<PopupWindow>();
    // Made once, then opened; the mask comes after the animation starts, InitBtn/OnOpen at its end.
    EXPECT_EQ(TakeHooks(),
              (Hooks{"PopupWindow.InitCtrl", "PopupWindow.OnPreOpen", "PopupWindow.InitMsg"}));
    Frames(8);  // 0.4 s > 0.3 s
    EXPECT_EQ(TakeHooks(), (Hooks{"PopupWindow.InitBtn", "PopupWindow.OnOpen"}));
    // ClearMsg and OnPreClose run within the call, while OnClose waits for the end of the closing
    // animation.
    mgr().CloseWindow<PopupWindow>();
    EXPECT_EQ(TakeHooks(), (Hooks{"PopupWindow.ClearMsg", "PopupWindow.OnPreClose"}));
    Frames(8);
    EXPECT_EQ(TakeHooks(), (Hooks{"PopupWindow.OnClose"}));
    EXPECT_FALSE(Shown(PopupWindow::Instance()));

    // Without animations everything happens within the call, OnOpen before InitBtn.
    mgr().OpenWindow<PlainWindow>();
    EXPECT_EQ(TakeHooks(),
              (Hooks{"PlainWindow.InitCtrl", "PlainWindow.OnPreOpen", "PlainWindow.InitMsg",
                     "PlainWindow.OnOpen", "PlainWindow.InitBtn"}));
    mgr().CloseWindow<PlainWindow>();
    EXPECT_EQ(TakeHooks(),
              (Hooks{"PlainWindow.ClearMsg", "PlainWindow.OnPreClose", "PlainWindow.OnClose"}));
}

TEST_F(WindowStackTest, OpeningOverAWindowCoversItAndClosingRecoversItFirst) {
    mgr().OpenWindow<PlainWindow>();
    BaseWindow* below = PlainWindow::Instance();
    ASSERT_TRUE(MaskShown(below));
    // Drops the hooks of the first opening, so the next comparison sees only what the second
    // window causes.
    TakeHooks();
    mgr().OpenWindow<PopupWindow>();
    EXPECT_FALSE(Shown(below));
    EXPECT_FALSE(MaskShown(below));
    // Made first, then the window below is covered, then this one opens.
    EXPECT_EQ(TakeHooks(), (Hooks{"PopupWindow.InitCtrl", "PlainWindow.OnCover",
                                  "PopupWindow.OnPreOpen", "PopupWindow.InitMsg"}));
    Frames(8);
    TakeHooks();

    mgr().CloseWindow<PopupWindow>();
    // The window below is back before the close animation has even started.
    EXPECT_TRUE(Shown(below));
    EXPECT_TRUE(MaskShown(below));
    EXPECT_EQ(TakeHooks(),
              (Hooks{"PlainWindow.OnRecover", "PopupWindow.ClearMsg", "PopupWindow.OnPreClose"}));
    // The pop-up has left the list although no frame of its closing animation has run yet.
    EXPECT_EQ(mgr().openList(), (std::vector<std::string>{"PlainWindow"}));
}

TEST_F(WindowStackTest, MainWindowsStayVisibleAndOnlyTheWindowDirectlyBelowIsCovered) {
    mgr().OpenWindow<HomeWindow>();
    mgr().OpenWindow<PlainWindow>();
    EXPECT_TRUE(Shown(HomeWindow::Instance()));
    // The sheet covers the plain window directly below it. The home window is not covered either
    // time because its asset marks it as a main window.
    mgr().OpenWindow<SheetWindow>();
    EXPECT_TRUE(Shown(HomeWindow::Instance()));
    EXPECT_FALSE(Shown(PlainWindow::Instance()));
    EXPECT_EQ(mgr().openList(),
              (std::vector<std::string>{"HomeWindow", "PlainWindow", "SheetWindow"}));
    EXPECT_FALSE(mgr().IsOnMainWindow());

    // A window opened twice stays where it is and covers nothing a second time.
    TakeHooks();
    mgr().OpenWindow<PlainWindow>();
    EXPECT_TRUE(TakeHooks().empty());
    // The repeated call did not move the plain window to the top either.
    EXPECT_EQ(mgr().OpenWindowList().back(), SheetWindow::Instance());

    // Closing a window that is not the top still recovers the top, which is already shown.
    mgr().CloseWindow<PlainWindow>();
    // The recover hook comes first even here, ahead of the closing window's own hooks.
    EXPECT_EQ(TakeHooks().at(0), "SheetWindow.OnRecover");
    EXPECT_TRUE(Shown(SheetWindow::Instance()));

    mgr().CloseWindow<SheetWindow>();
    // Twelve frames are 0.6 s, longer than the sheet's 0.5 s slide.
    Frames(12);
    EXPECT_TRUE(mgr().IsOnMainWindow());
    // Closing a closed window is a silent no-op.
    TakeHooks();
    mgr().CloseWindow<SheetWindow>();
    EXPECT_TRUE(TakeHooks().empty());
    EXPECT_EQ(test->Errors(), 0);
}

TEST_F(WindowStackTest, ReopeningDuringTheCloseAnimationCancelsIt) {
    mgr().OpenWindow<PopupWindow>();
    Frames(8);
    mgr().CloseWindow<PopupWindow>();
    Frames(2);  // part way through the 0.3 s close
    TakeHooks();
    mgr().OpenWindow<PopupWindow>();
    // 0.6 s would be enough for the old closing animation to finish as well, so the missing
    // OnClose shows that it was cancelled and not just late.
    Frames(12);
    Hooks seen = TakeHooks();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "PopupWindow.OnClose"), 0);
    EXPECT_EQ(seen.back(), "PopupWindow.OnOpen");
    BaseWindow* w = PopupWindow::Instance();
    EXPECT_TRUE(Shown(w));
    EXPECT_TRUE(MaskShown(w));
    // The interrupted close had begun to shrink the window; the new opening has to bring scale and
    // alpha all the way back to 1.
    EXPECT_FLOAT_EQ(w->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(w->canvasGroup()->alpha(), 1);
}

TEST_F(WindowStackTest, ClosingDuringTheOpenAnimationCancelsIt) {
    mgr().OpenWindow<SheetWindow>();
    // 0.15 s of a 0.5 s slide, so the sheet is still well below its open position of 0.
    Frames(3);
    BaseWindow* w = SheetWindow::Instance();
    EXPECT_LT(w->transform().localPosition().y, -100);  // still on its way up
    mgr().CloseWindow<SheetWindow>();
    // A full second covers the slide back and would also have let the opening finish. The hooks
    // were not emptied before, so the counts of 0 cover the whole run.
    Frames(20);
    Hooks seen = TakeHooks();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "SheetWindow.OnOpen"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "SheetWindow.InitBtn"), 0);
    EXPECT_EQ(seen.back(), "SheetWindow.OnClose");
    // Back at the asset's defaultPos, not stopped where the close caught it.
    EXPECT_NEAR(w->transform().localPosition().y, -1000, 1e-3);
}

TEST_F(WindowStackTest, TheMaskLiesDirectlyBeneathItsWindowOnEveryOpen) {
    mgr().OpenWindow<PlainWindow>();
    BaseWindow* plain = PlainWindow::Instance();
    mgr().OpenWindow<PopupWindow>();
    BaseWindow* popup = PopupWindow::Instance();
    // Mask and window must share a parent, otherwise their sibling indices could not be compared.
    // An index exactly one lower means that nothing lies between the two.
    auto check = [](BaseWindow* w) {
        ASSERT_TRUE(w->mask());
        EXPECT_EQ(w->mask()->name(), "Mask");
        EXPECT_EQ(w->mask()->parent(), w->gameObject()->parent());
        EXPECT_EQ(w->mask()->GetSiblingIndex() + 1, w->gameObject()->GetSiblingIndex());
    };
    check(plain);
    check(popup);
    mgr().CloseWindow<PopupWindow>();
    mgr().CloseWindow<PlainWindow>();
    Frames(10);
    EXPECT_FALSE(popup->mask()->activeSelf());
    // Re-opened in the other order, each mask is found directly below its window again.
    mgr().OpenWindow<PopupWindow>();
    mgr().OpenWindow<PlainWindow>();
    check(plain);
    check(popup);
    // The window opened last ends up above the other, although it was the lower one the first time
    // round.
    EXPECT_GT(plain->gameObject()->GetSiblingIndex(), popup->gameObject()->GetSiblingIndex());
}

TEST_F(WindowStackTest, ATapOnTheEmptyAreaClosesTheWindowButATapOnItsContentDoesNot) {
    auto& input = test->world.Service<engine::Input>();
    test->world.Service<engine::EventSystem>();
    mgr().OpenWindow<PopupWindow>();
    Frames(8);
    BaseWindow* w = PopupWindow::Instance();
    ASSERT_TRUE(w->emptyClose());
    // Index 0 puts the closing area beneath the window's other children, so the content box takes
    // the taps that fall on it.
    EXPECT_EQ(w->emptyClose()->GetSiblingIndex(), 0);
    // The frame after the press and release gives the tap a chance to be handled before the test
    // looks at the window.
    auto tap = [&](engine::Vec2 p) {
        input.PointerDown(p);
        input.PointerUp(p);
        Frames(1);
    };
    float cx = test->world.screenWidth() * 0.5f, cy = test->world.screenHeight() * 0.5f;
    tap({cx, cy});  // on the content
    EXPECT_TRUE(w->hasOpen());
    tap({cx, 20});  // near the bottom edge, outside the content
    // One frame is enough: hasOpen turns false when the close begins, not after its 0.3 s
    // animation.
    EXPECT_FALSE(w->hasOpen());
}

TEST_F(WindowStackTest, ReachingInstanceLoadsTheWindowHiddenAndOpeningReusesIt) {
    PopupWindow* early = PopupWindow::Instance();
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(early->hasOpen());
    EXPECT_FALSE(Shown(early));
    EXPECT_EQ(early->gameObject()->name(), "Win_PopupWindow");
    // The asset's "Modal" type decides the canvas; the home window, which names no type, goes on
    // the normal one.
    EXPECT_EQ(early->gameObject()->parent(), UIRootTwoD::Instance()->modalCanvas()->gameObject());
    EXPECT_EQ(TakeHooks(), (Hooks{"PopupWindow.InitCtrl"}));
    mgr().OpenWindow<PopupWindow>();
    EXPECT_EQ(PopupWindow::Instance(), early);
    // The earlier InitCtrl was already taken out of the list, so a count of 0 means that opening
    // did not build the window a second time.
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "PopupWindow.InitCtrl"), 0);
    // Normal windows go on the normal canvas.
    EXPECT_EQ(HomeWindow::Instance()->gameObject()->parent(),
              UIRootTwoD::Instance()->normalCanvas()->gameObject());
}

TEST_F(WindowStackTest, BadWindowsAreLoggedRememberedAndHarmless) {
    mgr().OpenWindow<MissingWindow>();
    EXPECT_EQ(test->Count(engine::LogLevel::Error, "Failed UIPrb_Local from ui/Win_MissingWindow"),
              1);
    EXPECT_EQ(test->Count(engine::LogLevel::Error, "无法获得窗口MissingWindow资源！"), 1);
    EXPECT_EQ(test->Count(engine::LogLevel::Error, "open window fail window is null MissingWindow"),
              1);
    // Not loaded again; each open or close logs the same line.
    mgr().CloseWindow<MissingWindow>();
    // Still one load failure while the null-window line is at two: the failed load is remembered
    // and not tried again. Closing logs the same wording as opening.
    EXPECT_EQ(test->Count(engine::LogLevel::Error, "Failed UIPrb_Local"), 1);
    EXPECT_EQ(test->Count(engine::LogLevel::Error, "open window fail window is null MissingWindow"),
              2);
    EXPECT_EQ(MissingWindow::Instance(), nullptr);

    mgr().OpenWindow<BareWindow>();
    EXPECT_EQ(test->Count(engine::LogLevel::Error, "预制上没有挂对应的脚本:BareWindow"), 1);
    EXPECT_EQ(WrongWindow::Instance(), nullptr);
    EXPECT_TRUE(test->Logged("window WrongWindow carries a PlainWindow component"));
    // None of the failed windows entered the list, so a later open or close has no null entry to
    // deal with.
    EXPECT_TRUE(mgr().openList().empty());
}

TEST_F(WindowStackTest, CloseGroupWindowClosesOnlyThatGroup) {
    mgr().OpenWindow<HomeWindow>();
    mgr().OpenWindow<PlainWindow>();
    mgr().OpenWindow<SheetWindow>();
    // Only the sheet belongs to group 2. No frames run afterwards: the list is already shorter and
    // the plain window, which the sheet had covered, is visible again.
    mgr().CloseGroupWindow(2);
    EXPECT_EQ(mgr().openList(), (std::vector<std::string>{"HomeWindow", "PlainWindow"}));
    EXPECT_TRUE(Shown(PlainWindow::Instance()));
}

TEST_F(WindowStackTest, TheStateReportListsOpenWindowsBottomToTop) {
    nlohmann::json state;
    WriteWindowState(state);
    // With nothing open the report holds an empty array rather than null or no entry at all.
    EXPECT_EQ(state["windows"], nlohmann::json::array());
    mgr().OpenWindow<HomeWindow>();
    mgr().OpenWindow<PopupWindow>();
    mgr().OpenWindow<PlainWindow>();
    // Closed from the middle of the stack, so the report has to follow the open list and not the
    // order of opening.
    mgr().CloseWindow<PopupWindow>();
    WriteWindowState(state);
    EXPECT_EQ(state["windows"], nlohmann::json({"HomeWindow", "PlainWindow"}));
}

}  // namespace

}  // namespace game
