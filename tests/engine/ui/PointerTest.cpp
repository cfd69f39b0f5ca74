/*
 * Checks which element a pointer hits and which events it then receives. Points go into the input
 * service, world.Frame passes them on, and recorders on the elements append lines such as
 * "front:Down" to the fixture's log, which the tests compare in order. Raycast asks directly what
 * lies under a point, without a press. Points written as Screen(x, y) are offsets from the screen
 * centre, so they can be read against the positions given to the elements. The tests cover
 * stacking, groups, button states, drags, masks, custom hit areas, world space canvases and
 * objects destroyed during a press.
 */
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFixture.h"

using namespace uitest;

namespace {

using Log = std::vector<std::string>;

// Two overlapping squares: "back" from (-100, -100) to (50, 50), "front" from (-50, -50) to
// (100, 100), so (-75, -75) is back only, (0, 0) both, (75, 75) front only.
class OverlapTest : public UiTest {
  protected:
    OverlapTest() {
        canvas = MakeCanvas();
        back = MakeImage(canvas, "back", {-25, -25}, {150, 150});
        // Made after back, so it is the later sibling and lies on top where the two overlap.
        front = MakeImage(canvas, "front", {25, 25}, {150, 150});
        Record(back, "back");
        Record(front, "front");
    }
    GameObject* canvas;
    Image* back;
    Image* front;
};

TEST_F(OverlapTest, ClickGoesToTheTopmostElementOnly) {
    Tap(Screen(0, 0));
    EXPECT_EQ(log, (Log{"front:Down", "front:Up", "front:Click"}));
    log.clear();
    Tap(Screen(-75, -75));
    EXPECT_EQ(log, (Log{"back:Down", "back:Up", "back:Click"}));
    log.clear();
    // Outside both squares, so the tap reaches nobody.
    Tap(Screen(300, 300));
    EXPECT_TRUE(log.empty());
}

TEST_F(OverlapTest, SiblingOrderAndCanvasSortOrderDecideWhatIsOnTop) {
    // Among siblings the later one is on top, so moving front to the first place puts it under
    // back.
    front->gameObject()->SetAsFirstSibling();
    EXPECT_EQ(events().Raycast(Screen(0, 0)), back->gameObject());

    // A canvas made earlier but sorted higher covers this one.
    GameObject* popup = MakeCanvas("popup", 5);
    // Puts popup first among the canvases, so that its sort order of 5 alone can lift it above the
    // other one.
    popup->SetSiblingIndex(0);
    Image* cover = MakeImage(popup, "cover", {0, 0}, {20, 20});
    EXPECT_EQ(events().Raycast(Screen(0, 0)), cover->gameObject());
    // Below the order of the first canvas, so the cover no longer gets the hit although it is
    // still there.
    popup->GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(events().Raycast(Screen(0, 0)), back->gameObject());

    // A child lies over its parent.
    Image* child = MakeImage(back->gameObject(), "child", {0, 0}, {10, 10});
    // This point also lies inside front, but front is now the first sibling and stays under back
    // and its child.
    EXPECT_EQ(events().Raycast(Screen(-25, -25)), child->gameObject());
}

TEST_F(OverlapTest, OverlaysAreDrawnBySortOrderThenPlaceWithoutTheSceneCanvases) {
    GameObject* popup = MakeCanvas("popup", 5);
    // Its place comes first and its sort order is the highest; the sort order has to win, so it is
    // drawn last.
    popup->SetSiblingIndex(0);
    GameObject* sign = MakeCanvas("sign", -3);
    // With -3 the sign would come first in the list if world space canvases were not left out.
    sign->GetComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    GameObject* later = MakeCanvas("later");
    // A nested canvas with its own order is drawn in its own turn.
    GameObject* badge = world.CreateObject("badge", later);
    auto* own = badge->AddComponent<Canvas>();
    // Lets the nested canvas use its own order of 2, which places it between its parent's turn and
    // popup.
    own->SetOverrideSorting(true);
    own->SetSortingOrder(2);

    std::vector<Canvas*> order;
    events().OverlaysInDrawOrder(order);
    std::vector<std::string> names;
    for (Canvas* c : order) names.push_back(c->gameObject()->name());
    // Canvas and later share the same order, so their place decides between them.
    EXPECT_EQ(names, (Log{"Canvas", "later", "badge", "popup"}));
}

TEST_F(OverlapTest, GraphicsThatTakeNoRaycastsAndHiddenOnesLetThePointerThrough) {
    // Three separate ways to take front out of the hit test. Each one is undone before the next,
    // so that a pass cannot come from the one before.
    front->SetRaycastTarget(false);
    EXPECT_EQ(events().Raycast(Screen(0, 0)), back->gameObject());
    front->SetRaycastTarget(true);
    front->gameObject()->SetActive(false);
    EXPECT_EQ(events().Raycast(Screen(0, 0)), back->gameObject());
    front->gameObject()->SetActive(true);
    front->SetEnabled(false);
    EXPECT_EQ(events().Raycast(Screen(0, 0)), back->gameObject());
}

TEST_F(OverlapTest, GroupThatDoesNotBlockRaycastsHidesItsChildren) {
    // The front square inside a group, two levels down.
    RectTransform* holder = MakeRect(canvas, "holder", {0, 0}, {10, 10});
    auto* group = holder->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* inner = MakeRect(holder->gameObject(), "inner", {0, 0}, {10, 10});
    inner->gameObject()->AddComponent<CanvasGroup>();  // blocks, but the outer one wins
    // The holder and the inner rect are both centred on the canvas, so front covers the same
    // pixels under its new parent. Apply places it before the first tap.
    front->gameObject()->SetParent(inner->gameObject(), false);
    front->rectTransform()->Apply();

    group->SetBlocksRaycasts(false);
    Tap(Screen(0, 0));
    EXPECT_EQ(log, (Log{"back:Down", "back:Up", "back:Click"}));
    log.clear();
    // Front alone covers this point. With its group letting rays through, the tap must end with no
    // receiver rather than with front.
    Tap(Screen(75, 75));
    EXPECT_TRUE(log.empty());
    input().PointerMove(Screen(75, 75));
    world.Frame(kFrame);
    EXPECT_FALSE(events().IsPointerOverGameObject());

    // Fading a group out does not stop the pointer; only the flag does.
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0);
    // The pointer still rests at (75, 75) from the move above. No frame has run since the flag
    // changed, so the query has to look at the groups as they are now.
    EXPECT_TRUE(events().IsPointerOverGameObject());
    // The group's alpha multiplies into the colour that is shown, even through the inner group.
    EXPECT_FLOAT_EQ(front->DisplayColor().a, 0);
}

TEST_F(UiTest, NonInteractableGroupDisablesButtonsButStillCoversWhatIsBelow) {
    GameObject* root = MakeCanvas();
    Image* below = MakeImage(root, "below", {0, 0}, {300, 300});
    // Records the element underneath, so that a tap leaking through the disabled button would show
    // in the log.
    Record(below, "below");
    RectTransform* panel = MakeRect(root, "panel", {0, 0}, {200, 200});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Image* face = MakeImage(panel->gameObject(), "button", {0, 0}, {100, 100});
    auto* button = face->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add(CallbackId::Token(this), [&] { ++clicks; });

    // The button is not touched itself; it has to find the group above it.
    group->SetInteractable(false);
    Tap(Screen(0, 0));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->state(), SelectionState::Disabled);
    EXPECT_EQ(face->tint(), button->disabledColor);
    EXPECT_TRUE(log.empty()) << "the disabled button still takes the touch";

    group->SetInteractable(true);
    Tap(Screen(0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), SelectionState::Normal);

    // The button's own flag blocks clicks too, even while its group allows them.
    button->SetInteractable(false);
    Tap(Screen(0, 0));
    EXPECT_EQ(clicks, 1);
}

// A button looks the part without being told: changes around it reach its state and tint by
// the end of the next frame.
struct LookChange {
    const char* name;
    // The button sits in `panel` (with an interactable group) beside `locked` (a group that is
    // not), both under the canvas `root`.
    void (*apply)(GameObject& root, GameObject& panel, GameObject& locked, Button& button);
    // The state and the tint are checked separately, because a colour can change while the state
    // stays the same.
    SelectionState state;
    Color tint;
};

void PrintTo(const LookChange& change, std::ostream* out) {
    *out << change.name;
}

class LookChangeTest : public UiTest, public testing::WithParamInterface<LookChange> {};

TEST_P(LookChangeTest, ReachesTheButtonByTheNextFrame) {
    GameObject* root = MakeCanvas();
    GameObject* panel = MakeRect(root, "panel", {0, 0}, {200, 200})->gameObject();
    panel->AddComponent<CanvasGroup>();
    GameObject* locked = MakeRect(root, "locked", {0, 300}, {200, 200})->gameObject();
    locked->AddComponent<CanvasGroup>()->SetInteractable(false);
    Image* face = MakeImage(panel, "button", {0, 0}, {100, 100});
    auto* button = face->gameObject()->AddComponent<Button>();
    world.Frame(kFrame);
    // The button has to start out Normal, so that a Disabled result comes from the change.
    ASSERT_EQ(button->state(), SelectionState::Normal);

    GetParam().apply(*root, *panel, *locked, *button);
    world.Frame(kFrame);
    EXPECT_EQ(button->state(), GetParam().state);
    EXPECT_EQ(face->tint(), GetParam().tint);
}

const Color kGrey{0.78f, 0.78f, 0.78f, 0.5f};  // the disabled colour
const LookChange kLookChanges[] = {
    {"ItsGroupTurnsNonInteractable",
     [](GameObject&, GameObject& panel, GameObject&, Button&) {
         panel.GetComponent<CanvasGroup>()->SetInteractable(false);
     },
     SelectionState::Disabled, kGrey},
    {"ItMovesUnderALockedPanel",
     [](GameObject&, GameObject&, GameObject& locked, Button& button) {
         // Moves the button away from the interactable panel, so the group that counts must be
         // looked up again.
         button.gameObject()->SetParent(&locked);
     },
     SelectionState::Disabled, kGrey},
    {"ALockedGroupIsAddedAbove",
     [](GameObject& root, GameObject&, GameObject&, Button&) {
         // The panel's own group stays interactable, yet one locked group further up is enough to
         // disable the button.
         root.AddComponent<CanvasGroup>()->SetInteractable(false);
     },
     SelectionState::Disabled, kGrey},
    {"ALockedGroupIsSwitchedOff",
     [](GameObject&, GameObject&, GameObject& locked, Button& button) {
         button.gameObject()->SetParent(&locked);
         // The button now sits under the locked group, but a switched-off group does not count, so
         // it stays Normal.
         locked.GetComponent<CanvasGroup>()->SetEnabled(false);
     },
     SelectionState::Normal, Color::White()},
    {"ItsColourIsSetFromOutside",
     [](GameObject&, GameObject&, GameObject&, Button& button) {
         // No state change goes with this, so the tint has to be refreshed from the colours and
         // not just on a change of state.
         button.normalColor = {1, 0, 0, 1};
     },
     SelectionState::Normal, Color{1, 0, 0, 1}},
    {"ItsTintIsOverwritten",
     [](GameObject&, GameObject&, GameObject&, Button& button) {
         // The button owns the tint of its target graphic: a tint written from outside lasts until
         // the next frame, when the normal colour returns.
         button.targetGraphic()->SetTint(Color::Black());
     },
     SelectionState::Normal, Color::White()},
};

INSTANTIATE_TEST_SUITE_P(Changes, LookChangeTest, testing::ValuesIn(kLookChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ButtonShowsItsPressWhileHeldAndClicksThroughAChildLabel) {
    GameObject* root = MakeCanvas();
    Image* face = MakeImage(root, "button", {0, 0}, {200, 80});
    auto* button = face->gameObject()->AddComponent<Button>();
    // The label covers the whole button and is hit first. Since it handles no press, the event
    // goes to its parent, the button.
    MakeRect(face->gameObject(), "label", {0, 0}, {200, 80})->gameObject()->AddComponent<Text>();
    int clicks = 0;
    button->onClick.Add(CallbackId::Token(this), [&] { ++clicks; });

    input().PointerDown(Screen(10, 0));
    world.Frame(kFrame);
    EXPECT_EQ(events().pressedObject(), face->gameObject());  // the label has no handler
    EXPECT_EQ(button->state(), SelectionState::Pressed);
    EXPECT_EQ(face->tint(), button->pressedColor);
    input().PointerUp(Screen(10, 0));
    world.Frame(kFrame);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), SelectionState::Normal);
    EXPECT_EQ(face->tint(), Color::White());

    // Feedback now goes through a scale instead of a colour; feedbackScale is pressedScale while
    // held and 1 after the release.
    button->SetTransition(Transition::Scale);
    input().PointerDown(Screen(10, 0));
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(button->feedbackScale(), button->pressedScale);
    // Released elsewhere: no click.
    input().PointerMove(Screen(300, 300));
    input().PointerUp(Screen(300, 300));
    world.Frame(kFrame);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(button->feedbackScale(), 1);
}

TEST_F(UiTest, PressThatBecomesADragGivesNoClickButStillItsRelease) {
    GameObject* root = MakeCanvas();
    Image* pad = MakeImage(root, "pad", {0, 0}, {600, 600});
    auto* rec = Record<DragRecorder>(pad, "pad");

    // The threshold is 10 pixels on this screen, so a move of 100 becomes a drag. The pad handles
    // both the press and the drag, so it keeps its press until the real release: Up comes near the
    // end, and no Click follows.
    Drag(Screen(0, 0), Screen(0, 100), 4);
    EXPECT_EQ(log, (Log{"pad:Down", "pad:BeginDrag", "pad:Drag", "pad:Drag", "pad:Drag", "pad:Drag",
                        "pad:Up", "pad:EndDrag"}));
    ASSERT_EQ(rec->dragPositions.size(), 4u);
    EXPECT_EQ(rec->dragPositions.back(), Screen(0, 100));

    // Within the threshold it stays a tap.
    log.clear();
    // A total move of 6 pixels stays below the threshold of 10, so no drag events appear and the
    // click survives.
    Drag(Screen(0, 0), Screen(6, 0), 2);
    EXPECT_EQ(log, (Log{"pad:Down", "pad:Up", "pad:Click"}));
    EXPECT_FALSE(events().dragging());
}

TEST_F(UiTest, DragThresholdGrowsWithLargeScreens) {
    EXPECT_FLOAT_EQ(events().pixelDragThreshold(), 10);
    world.SetScreenSize(450, 800);
    // The smaller screen, with a canvas scale of 0.6, does not lower the threshold to 6.
    EXPECT_FLOAT_EQ(events().pixelDragThreshold(), 10);
    world.SetScreenSize(1500, 2668);
    // Twice the reference size gives twice the base threshold of 10.
    EXPECT_FLOAT_EQ(events().pixelDragThreshold(), 20);
}

TEST_F(UiTest, ButtonInsideADraggedAreaLetsGoWhenTheDragStarts) {
    GameObject* root = MakeCanvas();
    Image* area = MakeImage(root, "area", {0, 0}, {600, 600});
    Record<DragRecorder>(area, "area");
    Image* face = MakeImage(area->gameObject(), "button", {0, 0}, {100, 100});
    auto* button = face->gameObject()->AddComponent<Button>();
    Record(face, "button");
    int clicks = 0;
    button->onClick.Add(CallbackId::Token(this), [&] { ++clicks; });

    // The press goes to the button, but the drag goes to the area around it, as the button handles
    // no drags. Because these are two objects, the button gets its Up as soon as the drag begins,
    // and the release at the end gives it neither a second Up nor a click.
    Drag(Screen(0, 0), Screen(0, 40), 2);
    EXPECT_EQ(log, (Log{"button:Down", "area:BeginDrag", "button:Up", "area:Drag", "area:Drag",
                        "area:EndDrag"}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->state(), SelectionState::Normal);
}

TEST_F(UiTest, TapRightAfterAResizeHitsTheNewLayout) {
    GameObject* root = MakeCanvas();
    Image* badge = MakeImage(root, "badge", {0, 0}, {100, 100});
    badge->rectTransform()->SetAnchors({1, 1}, {1, 1});
    badge->rectTransform()->SetPivot({1, 1});
    Record(badge, "badge");
    world.Frame(kFrame);
    world.SetScreenSize(450, 800);  // the host resizes between frames
    // At the new scale of 0.6 the badge is 60 pixels wide and covers x from 390 to 450 and y from
    // 740 to 800. In the old layout it started at (650, 1234), so this tap hits just when the new
    // layout is in place before the press is sent.
    Tap({445, 795});
    EXPECT_EQ(log, (Log{"badge:Down", "badge:Up", "badge:Click"}));
}

TEST_F(UiTest, TapInOneFrameDeliversPressReleaseAndClick) {
    GameObject* root = MakeCanvas();
    Image* img = MakeImage(root, "img", {0, 0}, {100, 100});
    Record(img, "img");
    // Both events wait for the same frame, which must deliver them in order and still produce the
    // click.
    input().PointerDown(Screen(0, 0));
    input().PointerUp(Screen(0, 0));
    world.Frame(kFrame);
    EXPECT_EQ(log, (Log{"img:Down", "img:Up", "img:Click"}));
}

TEST_F(UiTest, MaskedOutPartsAreNotHit) {
    GameObject* root = MakeCanvas();
    Image* below = MakeImage(root, "below", {0, 0}, {600, 600});
    RectTransform* viewport = MakeRect(root, "viewport", {0, 0}, {200, 200});
    viewport->gameObject()->AddComponent<RectMask>();
    // Covers y from 0 to 200 around the centre, while the viewport ends at 100. The upper half is
    // cut off.
    Image* item = MakeImage(viewport->gameObject(), "item", {0, 100}, {100, 200});  // half out

    EXPECT_EQ(events().Raycast(Screen(0, 50)), item->gameObject());
    // The point is inside the item but outside the mask, so the ray goes on to the element behind.
    EXPECT_EQ(events().Raycast(Screen(0, 150)), below->gameObject());
    UiRect clip;
    ASSERT_TRUE(RectMask::ScreenClipRect(*item->gameObject(), clip));
    // The viewport in screen pixels: 375 - 100 and 667 - 100, with a size of 200 x 200.
    EXPECT_EQ(clip, (UiRect{275, 567, 200, 200}));
    // Without a mask above the element there is no clip rectangle, and the result is false.
    EXPECT_FALSE(RectMask::ScreenClipRect(*below->gameObject(), clip));

    // Nested masks intersect.
    RectTransform* inner = MakeRect(viewport->gameObject(), "inner", {100, 0}, {100, 100});
    inner->gameObject()->AddComponent<RectMask>();
    Image* deep = MakeImage(inner->gameObject(), "deep", {0, 0}, {100, 100});
    EXPECT_EQ(events().Raycast(Screen(80, 0)), deep->gameObject());
    EXPECT_NE(events().Raycast(Screen(120, 0)), deep->gameObject());
}

// A round touch area: only points within the circle inscribed in its rectangle hit.
class RoundImage : public Image {
  public:
    // The centre is the middle of two opposite corners and the radius is half the width, which
    // assumes an upright square. With a width of 200, the point (90, 90) is about 127 from the
    // centre and misses, while (0, 90) hits.
    bool IsRaycastLocationValid(Vec2 p) override {
        auto c = rectTransform()->GetWorldCorners();
        Vec2 centre = (Vec2(c[0]) + Vec2(c[2])) * 0.5f;
        return glm::length(p - centre) <= (c[2].x - c[0].x) * 0.5f;
    }
};

// A full-screen blocker with a hole over a target: touches pass only through the hole.
class HoleBlocker : public Image {
  public:
    // May be null, and then the blocker takes touches over its whole area.
    RectTransform* hole = nullptr;
    bool IsRaycastLocationValid(Vec2 p) override {
        return !hole || !RectangleContainsScreenPoint(*hole, p);
    }
};

TEST_F(UiTest, CustomHitTestsDecideTheTouchArea) {
    GameObject* root = MakeCanvas();
    Image* below = MakeImage(root, "below", {0, 0}, {400, 400});
    RectTransform* rt = MakeRect(root, "round", {0, 0}, {200, 200});
    auto* round = rt->gameObject()->AddComponent<RoundImage>();
    EXPECT_EQ(events().Raycast(Screen(0, 90)), round->gameObject());
    EXPECT_EQ(events().Raycast(Screen(90, 90)), below->gameObject());  // the square's corner

    // As large as the canvas and added last, so it lies over everything until it gets its hole.
    RectTransform* brt = MakeRect(root, "blocker", {0, 0}, {750, 1334});
    auto* blocker = brt->gameObject()->AddComponent<HoleBlocker>();
    EXPECT_EQ(events().Raycast(Screen(0, 0)), blocker->gameObject());
    // The hole is the 400 x 400 rectangle of below. Inside it the ray goes on to the next element
    // down, which at the centre is the round one; 300 lies outside the hole, so the blocker still
    // takes it.
    blocker->hole = below->rectTransform();
    EXPECT_EQ(events().Raycast(Screen(0, 0)), round->gameObject());
    EXPECT_EQ(events().Raycast(Screen(300, 0)), blocker->gameObject());
}

TEST_F(UiTest, WorldSpaceCanvasIsHitThroughItsCamera) {
    GameObject* camObject = world.CreateObject("cam");
    camObject->transform().SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<Camera>();

    GameObject* root = MakeCanvas("bar");
    auto* canvas = root->GetComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    root->transform().SetPosition({0, 0, 0});
    root->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
    // World units are far larger than canvas units here: 200 x 100 shrinks to 2 x 1, so the canvas
    // spans x from -1 to 1.
    root->transform().SetLocalScale(Vec3(0.01f));  // 2 x 1 world units at the origin
    Image* img = MakeImage(root, "fill", {0, 0}, {200, 100});
    Vec2 centre(375, 667);

    EXPECT_EQ(events().Raycast(centre), nullptr) << "no camera sees it yet";
    canvas->SetWorldCamera(camera);
    EXPECT_EQ(events().Raycast(centre), img->gameObject());
    // The two points lie just inside and just outside the right edge at x = 1. Projecting them
    // through the camera avoids fixed pixel numbers.
    Vec3 edge = camera->WorldToScreenPoint({0.9f, 0, 0});
    Vec3 outside = camera->WorldToScreenPoint({1.1f, 0, 0});
    EXPECT_EQ(events().Raycast(Vec2(edge)), img->gameObject());
    EXPECT_EQ(events().Raycast(Vec2(outside)), nullptr);

    // An overlay element over the same pixels wins.
    GameObject* overlay = MakeCanvas("hud", -100);
    Image* hud = MakeImage(overlay, "hud", {0, 0}, {50, 50});
    EXPECT_EQ(events().Raycast(centre), hud->gameObject());

    // Behind the camera it is not seen.
    camObject->transform().SetPosition({0, 0, 10});
    // Hides the overlay, which would otherwise answer for the same pixel.
    hud->gameObject()->SetActive(false);
    EXPECT_EQ(events().Raycast(centre), nullptr);
}

TEST_F(UiTest, DestroyingThePressedObjectMidPressIsSafe) {
    GameObject* root = MakeCanvas();
    Image* pad = MakeImage(root, "pad", {0, 0}, {300, 300});
    Record<DragRecorder>(pad, "pad");
    input().PointerDown(Screen(0, 0));
    world.Frame(kFrame);
    // The pointer is still held while its target goes away, so the press state must not keep using
    // the destroyed object.
    world.Destroy(pad->gameObject());
    world.Frame(kFrame);
    // A move of 80 pixels would start a drag on the pad if it were still there.
    input().PointerMove(Screen(0, 80));
    world.Frame(kFrame);
    input().PointerUp(Screen(0, 80));
    world.Frame(kFrame);
    // The destroyed object gets no Up, Click or drag events, and the press counts as over once the
    // pointer is released.
    EXPECT_EQ(log, (Log{"pad:Down"}));
    EXPECT_FALSE(events().pointerPressed());
}

}  // namespace
