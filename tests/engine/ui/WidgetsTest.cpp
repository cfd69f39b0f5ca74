/*
 * Drives toggles, scroll lists and UI tweens through a running World and checks what their
 * components report. Two fixtures build their scene in the constructor and hook a callback that
 * appends each change to a vector; tests clear that vector between steps so that it holds only
 * what the next action caused. Input comes from the Tap and Drag helpers, which step frames of
 * kFrame seconds, so expected distances and durations follow from step and frame counts. Steps
 * within a test build on each other: each starts from the state the previous one left.
 */
#include <nlohmann/json.hpp>

#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiTweens.h"

using namespace uitest;

namespace {

// Three tabs side by side at x = -200, 0, 200, in one group.
class TabsTest : public UiTest {
  protected:
    // The group is added before the tabs so that each toggle can be handed it as it is built. Tabs
    // are 150 wide at a spacing of 200, which leaves gaps of 50, so a tap at one centre can't
    // touch its neighbour.
    TabsTest() {
        root = MakeCanvas();
        group = root->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            Image* face = MakeImage(root, ("tab" + std::to_string(i)).c_str(),
                                    {-200.f + 200.f * i, 0}, {150, 80});
            Image* check = MakeImage(face->gameObject(), "check", {0, 0}, {40, 40});
            // The check covers the middle of the face, exactly where TabPoint aims. Taking it out
            // of raycasts lets the tap land on the face, the object that carries the Toggle.
            check->SetRaycastTarget(false);
            auto* t = face->gameObject()->AddComponent<Toggle>();
            t->SetGraphic(check);
            t->SetGroup(group);
            // All three callbacks share one owner, so the index is what keeps their ids apart.
            t->onValueChanged.Add(
                CallbackId::Token(this, static_cast<unsigned>(i)), [this, i](bool on) {
                    changes.push_back("tab" + std::to_string(i) + (on ? ":on" : ":off"));
                });
            tabs.push_back(t);
        }
    }
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (Toggle* t : tabs) out.push_back(t->isOn());
        return out;
    }
    // Repeats the placement formula of the constructor, so the two must change together. Tab 2
    // gives Screen(200, 0), which is pixel (575, 667).
    Vec2 TabPoint(int i) const { return Screen(-200.f + 200.f * i, 0); }

    GameObject* root;
    ToggleGroup* group;
    std::vector<Toggle*> tabs;
    // Entries such as "tab0:off", in the order the callbacks ran, so tests can check order as well
    // as content.
    std::vector<std::string> changes;
};

TEST_F(TabsTest, GroupKeepsExactlyOneToggleOn) {
    world.Frame(kFrame);  // the group starts: none was on, so the first is
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"tab0:on"}));
    // The check graphic shows the state through its tint alpha: 1 when on, 0 when off.
    EXPECT_FLOAT_EQ(tabs[0]->graphic()->tint().a, 1);
    EXPECT_FLOAT_EQ(tabs[1]->graphic()->tint().a, 0);

    changes.clear();
    Tap(TabPoint(2));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The order matters here: the old tab reports off before the new one reports on, and the
    // untouched tab1 reports nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"tab0:off", "tab2:on"}));

    changes.clear();
    Tap(TabPoint(2));  // clicking the one that is on leaves it on
    // The group holds on to its last toggle that is on, so code can't switch it off either, and
    // neither attempt reports a change.
    tabs[2]->SetIsOn(false);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(changes.empty());

    tabs[1]->SetIsOn(true);  // code can switch too
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));

    // A hidden tab leaves the group; turning it on by code touches no other tab.
    tabs[0]->gameObject()->SetActive(false);
    tabs[0]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{true, true, false}));
    tabs[0]->gameObject()->SetActive(true);  // rejoining, the group settles on one again
    // Both tab0 and tab1 were on before the rejoin. Only the count is checked, so which of the two
    // wins is left open.
    EXPECT_EQ(tabs[0]->group()->ActiveToggles().size(), 1u);
}

TEST_F(UiTest, SeveralTogglesAuthoredOnAreSettledAndSwitchingOffCanBeAllowed) {
    auto tab = [](const char* name, float x, bool on) {
        // Each toggle names its group by the path "..", the parent object that holds the
        // ToggleGroup.
        return nlohmann::json{
            {"name", name},
            {"components",
             {{{"type", "RectTransform"}, {"anchoredPosition", {x, 0}}, {"sizeDelta", {150, 80}}},
              {{"type", "Image"}},
              {{"type", "Toggle"}, {"group", ".."}, {"isOn", on}}}}};
    };
    // In nlohmann::json a brace list becomes an object only if every element is a pair starting
    // with a string; otherwise it is an array. The extra braces around each component therefore
    // make an array of objects, and dropping a level changes the shape.
    nlohmann::json description = {
        {"name", "Tabs"},
        {"components", {{{"type", "Canvas"}}, {{"type", "ToggleGroup"}}}},
        {"children", {tab("A", -200, false), tab("B", 0, true), tab("C", 200, true)}}};
    GameObject* tabs = world.InstantiateJson(description);
    ASSERT_NE(tabs, nullptr);
    auto on = [&](const char* name) { return tabs->Find(name)->GetComponent<Toggle>()->isOn(); };
    // B and C both start on. The first frame settles the group on B, the earlier of the two
    // children, and leaves A off.
    world.Frame(kFrame);
    EXPECT_FALSE(on("A"));
    EXPECT_TRUE(on("B"));
    EXPECT_FALSE(on("C"));

    tabs->GetComponent<ToggleGroup>()->SetAllowSwitchOff(true);
    // B sits at x = 0, so the tap at the canvas centre hits it.
    Tap(Screen(0, 0));
    EXPECT_FALSE(on("B"));
    EXPECT_TRUE(tabs->GetComponent<ToggleGroup>()->ActiveToggles().empty());
}

TEST_F(TabsTest, NonInteractableToggleIgnoresClicks) {
    // Lets the group pick tab0 first, so the states checked below show that the tap on tab1 moved
    // nothing.
    world.Frame(kFrame);
    tabs[1]->SetInteractable(false);
    Tap(TabPoint(1));
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

// A vertical list: a 400 x 400 viewport showing the top of 400 x 1200 content.
class ScrollTest : public UiTest {
  protected:
    ScrollTest() {
        root = MakeCanvas();
        Image* frame = MakeImage(root, "scroll", {0, 0}, {400, 400});
        scroll = frame->gameObject()->AddComponent<ScrollRect>();
        frame->gameObject()->AddComponent<RectMask>();
        content = MakeRect(frame->gameObject(), "content", {0, 0}, {0, 1200});
        // Anchors span the parent's top edge, so a width delta of 0 means the viewport's full 400,
        // while the height stays 1200.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        // Set again once anchors and pivot are final: with both on the top edge, y = 0 lines the
        // content's top up with the viewport's. Scrolling down raises y, up to 1200 - 400 = 800 at
        // the bottom end.
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->onValueChanged.Add(CallbackId::Token(this),
                                   [this](Vec2 p) { values.push_back(p.y); });
        world.Frame(kFrame);
    }
    // Runs from 1 at the top to 0 at the bottom, so it falls as the content's y rises.
    float Pos() { return scroll->verticalNormalizedPosition(); }
    // Press, move up by `distance` over `steps` frames, release.
    void Fling(float distance, int steps) {
        // Starts 100 below the centre, inside the viewport, whose edges are at -200 and +200.
        // Speed is distance over steps: 150 in 10 steps is 15 pixels a frame, or 900 a second. A
        // negative distance drags downwards.
        Drag(Screen(0, -100), Screen(0, -100 + distance), steps);
    }
    // Frames until the content stops moving (at most `seconds`); returns the frames it took.
    int Settle(float seconds) {
        // A frame counts as still only if y is exactly unchanged and the velocity is zero, since
        // either alone can hold for a moment in mid-motion. If that never happens the full limit
        // comes back, 600 for 10 seconds, so callers can test for less than the limit.
        int frames = 0;
        for (; frames < seconds * 60; ++frames) {
            float before = content->anchoredPosition().y;
            world.Frame(kFrame);
            if (content->anchoredPosition().y == before && scroll->velocity() == Vec2(0)) break;
        }
        return frames;
    }

    GameObject* root;
    ScrollRect* scroll;
    RectTransform* content;
    std::vector<float> values;
};

TEST_F(ScrollTest, DraggingScrollsTheContentAndReportsTheNewPosition) {
    EXPECT_FLOAT_EQ(Pos(), 1);  // at the top
    EXPECT_TRUE(values.empty());
    // Without inertia the release frame adds no glide, so the distance depends on the drag alone.
    scroll->SetInertia(false);
    Fling(200, 10);
    // The drag starts past the threshold, so the content follows the finger from there on.
    float moved = content->anchoredPosition().y;
    // The 200 pixels come in 10 steps of 20. The first is spent on starting the drag, which leaves
    // 9 * 20 = 180.
    EXPECT_NEAR(moved, 180, 0.5f);
    // The scrollable range is 800, so 180 pixels give 1 - 180 / 800 = 0.775.
    EXPECT_NEAR(Pos(), 1 - moved / 800, 1e-4f);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), Pos(), 1e-5f);
    // Strictly falling values rule out both repeated reports and steps backwards.
    for (size_t i = 1; i < values.size(); ++i) EXPECT_LT(values[i], values[i - 1]);
    values.clear();
    world.Frame(kFrame);
    EXPECT_TRUE(values.empty()) << "no report while nothing moves";
}

TEST_F(ScrollTest, InertiaCarriesTheContentOnAfterReleaseThenStops) {
    Fling(150, 10);
    float atRelease = Pos();
    EXPECT_GT(scroll->velocity().y, 100);
    world.Frame(kFrame);
    EXPECT_LT(Pos(), atRelease) << "it glides on";
    int frames = Settle(10);
    EXPECT_LT(frames, 10 * 60) << "it stops";
    EXPECT_EQ(scroll->velocity(), Vec2(0));
    float rest = Pos();
    // A tenth of the range is 80 pixels, so the glide must carry the content well past the release
    // point. Staying above 0 shows that it slowed down by itself and wasn't stopped by the bottom
    // end.
    EXPECT_LT(rest, atRelease - 0.1f);
    EXPECT_GT(rest, 0);
    values.clear();
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(Pos(), rest);
    EXPECT_TRUE(values.empty());

    // A new press stops a glide at once.
    Fling(150, 10);
    input().PointerDown(Screen(0, 0));
    world.Frame(kFrame);
    EXPECT_EQ(scroll->velocity(), Vec2(0));
    input().PointerUp(Screen(0, 0));
    world.Frame(kFrame);
}

TEST_F(ScrollTest, ContentPulledPastTheTopSpringsBackOrIsHeldAtTheEnd) {
    Fling(-150, 10);  // downwards: past the top edge
    EXPECT_GT(Pos(), 1);
    EXPECT_LT(content->anchoredPosition().y, 0);
    EXPECT_GT(content->anchoredPosition().y, -140) << "the rubber band gives less than the finger";
    Settle(5);
    EXPECT_NEAR(Pos(), 1, 1e-3f);

    scroll->SetMovementType(MovementType::Clamped);
    Fling(-150, 10);
    EXPECT_FLOAT_EQ(Pos(), 1);
    // At 200 pixels a step the finger soon leaves the viewport, and the drag goes on regardless.
    // The content stops at the end of its 800 range.
    Fling(2000, 10);  // a long fling ends at the bottom end
    Settle(5);
    EXPECT_NEAR(Pos(), 0, 1e-4f);
}

TEST_F(ScrollTest, TheWheelOverTheListScrollsItWithinItsEnds) {
    EventSystem& events = world.Service<EventSystem>();
    const float notch = EventSystem::kScrollPixelsPerNotch;
    struct Case {
        const char* what;
        Vec2 at;
        float notches;  // away from the user: up the list
        float contentY;
    };
    // The cases run in order and each contentY builds on the one before: down two notches, back up
    // one, then past either end. The last point is 300 above the centre, outside the 200
    // half-height, so y stays at the 800 left by the case before it.
    const Case cases[] = {
        {"two notches towards the user go down the list", Screen(0, 0), -2, 2 * notch},
        {"one notch away comes back up by one", Screen(0, 0), 1, notch},
        {"away past the top stops at the top", Screen(0, 0), 5, 0},
        {"far towards the user stops at the bottom end", Screen(0, 0), -100, 800},
        {"outside the list nothing scrolls", Screen(0, 300), 3, 800},
    };
    for (const Case& c : cases) {
        bool scrolled = events.Scroll(c.at, {0, c.notches});
        EXPECT_EQ(scrolled, c.at.y == Screen(0, 0).y) << c.what;
        EXPECT_NEAR(content->anchoredPosition().y, c.contentY, 1e-3f) << c.what;
        // The wheel places the content directly and gives it no velocity, so the frame that
        // follows must not move it further.
        EXPECT_EQ(scroll->velocity(), Vec2(0)) << c.what;
        world.Frame(kFrame);
        EXPECT_NEAR(content->anchoredPosition().y, c.contentY, 1e-3f) << c.what << ", a frame on";
    }
}

TEST_F(ScrollTest, NormalizedPositionCanBeSetAndHorizontalDragsAreIgnored) {
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
    EXPECT_NEAR(Pos(), 0, 1e-5f);
    // The setter moves the content at once, but the report is checked after a frame, and one
    // change must give exactly one report.
    world.Frame(kFrame);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0, 1e-5f);

    scroll->SetNormalizedPosition({0.5f, 0.25f});
    // A quarter up from the bottom is (1 - 0.25) * 800 = 600. The x part has no effect because the
    // content is exactly as wide as the viewport.
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    Drag(Screen(-100, 0), Screen(100, 0), 5);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);

    // Short content rests at the top whatever is asked.
    content->SetSizeDelta({0, 100});
    world.Frame(kFrame);
    Settle(5);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
}

TEST_F(ScrollTest, ButtonInTheListClicksOnATapButNotWhenTheListIsDragged) {
    Image* face = MakeImage(content->gameObject(), "item", {0, -50}, {200, 80});
    auto* button = face->gameObject()->AddComponent<Button>();
    face->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Measured from the content's top edge now that the anchors are there. The item's centre lands
    // at 200 - 50 = 150 above the canvas centre, the point that onItem taps.
    face->rectTransform()->SetAnchoredPosition({0, -50});
    int clicks = 0;
    button->onClick.Add(CallbackId::Token(this), [&] { ++clicks; });
    Vec2 onItem = Screen(0, 150);  // the viewport's top edge is at +200

    Tap(onItem);
    EXPECT_EQ(clicks, 1);
    Drag(onItem, onItem + Vec2(0, 100), 5);
    EXPECT_EQ(clicks, 1);
    // Shows that the same gesture which gave no click did scroll the list.
    EXPECT_GT(content->anchoredPosition().y, 50);
}

TEST_F(UiTest, WidgetTweensMoveFadeAndDieWithTheirTarget) {
    GameObject* root = MakeCanvas();
    Image* img = MakeImage(root, "img", {0, 0}, {100, 100});
    auto* group = root->AddComponent<CanvasGroup>();
    bool done = false;
    TweenAnchorPos(*img->rectTransform(), {0, -300}, 0.5f).OnComplete([&] { done = true; });
    TweenFade(*group, 0, 0.5f);
    TweenColor(*img, Color{1, 0, 0, 1}, 0.5f);
    TweenFillAmount(*img, 0.25f, 0.5f);
    // Half a second is 30 frames; the 31st leaves room for rounding in the summed frame times.
    for (int i = 0; i < 31; ++i) world.Frame(kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(img->rectTransform()->anchoredPosition(), Vec2(0, -300));
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_EQ(img->color(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);

    bool called = false;
    TweenFade(*img, 0, 0.5f).OnComplete([&] { called = true; });
    TweenAnchorPosX(*img->rectTransform(), 100, 0.5f);
    world.Frame(kFrame);
    world.Frame(kFrame);
    // Two frames in, both tweens are still running. The 40 frames that follow outlast their
    // remaining time, so a tween that survived its target would have set the flag.
    world.Destroy(img->gameObject());
    for (int i = 0; i < 40; ++i) world.Frame(kFrame);
    EXPECT_FALSE(called);
}

}  // namespace
