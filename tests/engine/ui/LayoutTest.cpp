/*
 * Checks where UI rectangles end up on the screen: canvas scaling, anchors and pivots, list
 * layout, and widget values read from JSON templates. The tests build a small tree under a canvas,
 * change a property, and compare world corners or sizes with numbers worked out by hand. On the
 * 750 x 1334 screen the canvas scale is 1 and its centre is (375, 667), which is where most
 * expected values start. Some tests read straight after a setter, since corners and sizes must be
 * right without a frame; the parameterized ones let the tree settle, apply one change, and check
 * that the frame's layout pass picks it up.
 */
#include <nlohmann/json.hpp>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFixture.h"

using namespace uitest;

namespace {

// The index into GetWorldCorners follows the order used throughout: 0 is bottom-left, 1 top-left,
// 2 top-right.
void ExpectCorner(Vec3 corner, Vec2 expected, const char* what) {
    EXPECT_NEAR(corner.x, expected.x, 1e-2f) << what;
    EXPECT_NEAR(corner.y, expected.y, 1e-2f) << what;
}

struct ScaleCase {
    int width, height;
    // 0 fits the reference width, 1 the reference height, and values between blend the two.
    float match;
    float scale;
    // The canvas size in its own units, which is the screen size divided by the scale: 1920 / 2.56
    // = 750 and 1080 / 2.56 = 421.875.
    Vec2 canvasSize;
};

TEST_F(UiTest, OverlayCanvasScalesTheReferenceLayoutToTheScreen) {
    // The two fits are width / 750 and height / 1334. For 1920 x 1080 they are 2.56 and about
    // 0.81, so a match of 0.5 gives sqrt(2.56 * 0.81), about 1.44, where a plain average would
    // give about 1.68.
    const ScaleCase cases[] = {
        {750, 1334, 0, 1, {750, 1334}},
        {450, 800, 0, 0.6f, {750, 1333.333f}},
        {450, 800, 1, 800.f / 1334, {750.375f, 1334}},
        {1080, 1920, 0, 1.44f, {750, 1333.333f}},
        {1080, 1920, 1, 1920.f / 1334, {750.375f, 1334}},
        {1920, 1080, 0, 2.56f, {750, 421.875f}},
        {1920, 1080, 1, 1080.f / 1334, {2371.556f, 1334}},
        // Halfway between the two fits is their geometric mean.
        {1920, 1080, 0.5f, std::sqrt(2.56f * 1080.f / 1334), {1333.672f, 750.188f}},
    };
    GameObject* root = MakeCanvas();
    auto* scaler = root->AddComponent<CanvasScaler>();
    auto* canvas = root->GetComponent<Canvas>();
    // A 100 x 100 badge pinned to the top-right corner of the canvas.
    RectTransform* badge = MakeRect(root, "badge", {0, 0}, {100, 100});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    // One canvas goes through all the cases, so a scale left over from the previous screen size
    // would show up here as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        world.SetScreenSize(c.width, c.height);
        scaler->SetMatchWidthOrHeight(c.match);
        world.Frame(kFrame);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        Vec2 size = canvas->rectTransform()->rect().size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 0.01f);
        // Whatever the scale, the canvas has to cover the screen exactly, from (0, 0) to its far
        // corner in pixels.
        auto corners = canvas->rectTransform()->GetWorldCorners();
        ExpectCorner(corners[0], {0, 0}, "canvas bottom-left");
        ExpectCorner(corners[2], {static_cast<float>(c.width), static_cast<float>(c.height)},
                     "canvas top-right");
        auto b = badge->GetWorldCorners();
        ExpectCorner(b[2], {static_cast<float>(c.width), static_cast<float>(c.height)},
                     "badge top-right");
        // The badge keeps its 100 units, so its size in pixels follows the scale: at 2.56 it is
        // 256 pixels wide and its bottom-left corner lies at (1664, 824).
        ExpectCorner(b[0], {c.width - 100 * c.scale, c.height - 100 * c.scale},
                     "badge bottom-left");
    }
}

TEST_F(UiTest, CanvasWithoutScalerFitsTheReferenceWidthAndConstantSizeIgnoresTheScreen) {
    world.SetScreenSize(450, 800);
    GameObject* plain = MakeCanvas("plain");
    // 450 / 750, read before a frame has run.
    EXPECT_NEAR(plain->GetComponent<Canvas>()->scaleFactor(), 0.6f, 1e-5f);
    GameObject* fixed = MakeCanvas("fixed");
    auto* scaler = fixed->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ConstantPixelSize);
    scaler->SetConstantScaleFactor(2);
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(fixed->GetComponent<Canvas>()->scaleFactor(), 2);
    // A constant factor of 2 on a screen 450 pixels wide leaves 225 canvas units; the reference
    // width plays no part.
    EXPECT_NEAR(fixed->GetComponent<RectTransform>()->rect().width, 225, 1e-3f);
}

// An overlay canvas fits the screen again, by the end of the next frame, whatever moved it.
struct FitChange {
    const char* name;
    // Gets the canvas and the plain object above it, because a change to either can push the
    // canvas off the screen.
    void (*apply)(GameObject& holder, GameObject& canvas);
};

void PrintTo(const FitChange& change, std::ostream* out) {
    *out << change.name;
}

class FitChangeTest : public UiTest, public testing::WithParamInterface<FitChange> {};

TEST_P(FitChangeTest, TheCanvasCoversTheScreenAgain) {
    world.SetScreenSize(450, 800);
    GameObject* holder = world.CreateObject("holder");
    // The canvas hangs under a movable object instead of at the top of the world, so the holder's
    // position, scale and rotation would reach it if the layout pass did not undo them.
    GameObject* root = world.CreateObject("canvas", holder);
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>();
    // Pinned to the canvas's top-right corner by its own top-right corner.
    RectTransform* badge = MakeRect(root, "badge", {0, 0}, {100, 100});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    // Lets the layout settle first, so that the change below is the only thing left for the pass
    // to notice.
    for (int i = 0; i < 3; ++i) world.Frame(kFrame);

    GetParam().apply(*holder, *root);
    world.Frame(kFrame);
    // Read without re-placing: what the frame's layout pass left.
    auto w = static_cast<float>(world.screenWidth()), h = static_cast<float>(world.screenHeight());
    Vec3 centre = root->transform().position();
    // The screen size was read after the change, so the case that turns the screen is held to 800
    // x 450 and not to the old size.
    EXPECT_NEAR(centre.x, w / 2, 1e-3f);
    EXPECT_NEAR(centre.y, h / 2, 1e-3f);
    Vec3 corner = badge->transform().position();
    // A transform sits at its pivot, here the badge's own top-right corner, so its position is the
    // corner of the screen itself. This also catches a canvas that is centred correctly but has
    // the wrong scale or rotation.
    EXPECT_NEAR(corner.x, w, 1e-2f);
    EXPECT_NEAR(corner.y, h, 1e-2f);
}

const FitChange kFitChanges[] = {
    {"ItsHolderMoves",
     [](GameObject& holder, GameObject&) {
         holder.transform().SetLocalPosition({300, -50, 0});
     }},
    {"ItsHolderGrows",
     [](GameObject& holder, GameObject&) { holder.transform().SetLocalScale(Vec3(2)); }},
    {"ItsHolderTurns",
     [](GameObject& holder, GameObject&) {
         holder.transform().SetLocalEulerAngles({0, 0, 30});
     }},
    {"ItIsMovedDirectly",
     [](GameObject&, GameObject& canvas) {
         canvas.transform().SetPosition({10, 10, 0});
     }},
    {"ItsScalerFitsTheHeight",
     [](GameObject&, GameObject& canvas) {
         // Changes the scale from 0.6 to 800 / 1334, about 0.5997, and the canvas width from 750
         // to 750.375 units. The badge must follow its moved anchor to stay in the corner.
         canvas.GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
     }},
    {"TheScreenTurns",
     [](GameObject& holder, GameObject&) { holder.world().SetScreenSize(800, 450); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, FitChangeTest, testing::ValuesIn(kFitChanges),
                         [](const auto& info) { return std::string(info.param.name); });

struct AnchorCase {
    const char* name;
    // The size is the anchor span times the parent's size, plus sizeDelta. The pivot point then
    // sits at anchoredPosition, measured from the anchors. With anchors from 0 to 1 and a
    // sizeDelta of (-20, -40), the 400 x 200 parent gives 380 x 160.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 bottomLeft, size;  // expected, in screen pixels
};

TEST_F(UiTest, AnchorsAndPivotPlaceTheElementInItsParent) {
    // The parent is 400 x 200 around the screen centre: from (175, 567) to (575, 767).
    const AnchorCase cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {325, 642}, {100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {185, 587}, {100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {465, 707}, {100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -40},
         {185, 587},
         {380, 160}},
        {"bar along the top", {0, 1}, {1, 1}, {.5f, 1}, {0, -5}, {0, 30}, {175, 732}, {400, 30}},
        {"pivot at its top-left",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {0, 0},
         {100, 50},
         {375, 617},
         {100, 50}},
        {"left half", {0, 0}, {.5f, 1}, {0, .5f}, {5, 0}, {0, 0}, {180, 567}, {200, 200}},
    };
    GameObject* root = MakeCanvas();
    // At scale 1 canvas units equal pixels, so the expected corners can be written directly as
    // screen positions.
    RectTransform* parent = MakeRect(root, "parent", {0, 0}, {400, 200});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(parent->gameObject(), c.name, {0, 0}, {0, 0});
        // Works through the bar along the top like this: the anchors span the full 400 pixels at
        // the parent's top edge, 767; the pivot at the element's top is moved down 5 to 762; with
        // a height of 30 the bottom edge lies at 732.
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        EXPECT_NEAR(rt->rect().width, c.size.x, 1e-3f);
        EXPECT_NEAR(rt->rect().height, c.size.y, 1e-3f);
        auto corners = rt->GetWorldCorners();
        ExpectCorner(corners[0], c.bottomLeft, "bottom-left");
        ExpectCorner(corners[2], c.bottomLeft + c.size, "top-right");
        // Placing the element must not alter the value that was set, so it is compared exactly.
        EXPECT_EQ(rt->anchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(UiTest, ChildrenFollowTheirParentAndStretchWithIt) {
    GameObject* root = MakeCanvas();
    RectTransform* panel = MakeRect(root, "panel", {0, 0}, {400, 200});
    // With the stretched anchors set below, -20 means 10 units of margin on each side.
    RectTransform* fill = MakeRect(panel->gameObject(), "fill", {0, 0}, {-20, -20});
    fill->SetAnchors({0, 0}, {1, 1});
    RectTransform* dot = MakeRect(fill->gameObject(), "dot", {0, 0}, {10, 10});

    // No frame runs in this test, so the corners of a child and a grandchild have to reflect a
    // change to the panel at once.
    panel->SetAnchoredPosition({100, 50});
    ExpectCorner(fill->GetWorldCorners()[0], {375 - 200 + 100 + 10, 667 - 100 + 50 + 10}, "fill");
    ExpectCorner(dot->GetWorldCorners()[0], {375 + 100 - 5, 667 + 50 - 5}, "dot");

    panel->SetSizeDelta({600, 200});
    // 600 wide less the two margins of 10. The panel grows around its centred pivot, so its left
    // edge moves 100 to the left and the fill's corner goes with it.
    EXPECT_NEAR(fill->rect().width, 580, 1e-3f);
    ExpectCorner(fill->GetWorldCorners()[0], {375 - 300 + 100 + 10, 667 - 100 + 50 + 10},
                 "fill after growing");
}

TEST_F(UiTest, MovingTheTransformDirectlyReadsBackAsAnAnchoredPosition) {
    // Window animations tween the local position; the rect must agree afterwards.
    GameObject* root = MakeCanvas();
    RectTransform* panel = MakeRect(root, "panel", {0, 0}, {400, 200});
    RectTransform* item = MakeRect(panel->gameObject(), "item", {0, 0}, {50, 50});
    item->SetAnchors({0, 1}, {0, 1});  // top-left corner of the panel: local (-200, 100)
    item->SetAnchoredPosition({30, -30});
    // The corner's local x of -200 plus the anchored 30.
    EXPECT_FLOAT_EQ(item->transform().localPosition().x, -170);

    // Relative to the panel's corner at (-200, 100) the new place is (50, -50). The rect has to
    // take this over as its anchored position; otherwise the next layout pass would put the item
    // back at (30, -30).
    item->transform().SetLocalPosition({-150, 50, 7});
    EXPECT_EQ(item->anchoredPosition(), Vec2(50, -50));
    world.Frame(kFrame);  // the layout pass keeps the moved place
    EXPECT_EQ(item->anchoredPosition(), Vec2(50, -50));
    EXPECT_FLOAT_EQ(item->transform().localPosition().x, -150);
    // Anchors work in the plane, so the pass has to leave a depth set on the transform alone.
    EXPECT_FLOAT_EQ(item->transform().localPosition().z, 7);

    panel->SetSizeDelta({600, 200});  // the corner moved: the item moves with it
    EXPECT_EQ(item->anchoredPosition(), Vec2(50, -50));
    // The corner is now at local x -300, and -300 + 50 = -250.
    EXPECT_FLOAT_EQ(item->transform().localPosition().x, -250);
}

TEST_F(UiTest, ScaledWindowsScaleTheirHitAreas) {
    GameObject* root = MakeCanvas();
    RectTransform* window = MakeRect(root, "window", {0, 0}, {200, 200});
    // Halves the 200 x 200 window to 100 x 100 pixels, so its edge lies 50 from the centre: 45
    // hits and 55 misses.
    window->transform().SetLocalScale(Vec3(0.5f));
    EXPECT_TRUE(RectangleContainsScreenPoint(*window, Screen(45, 45)));
    EXPECT_FALSE(RectangleContainsScreenPoint(*window, Screen(55, 0)));
    // Scaled to nothing (the first frame of a scale-in) it covers no point at all.
    window->transform().SetLocalScale(Vec3(0));
    EXPECT_FALSE(RectangleContainsScreenPoint(*window, Screen(0, 0)));
    Vec2 local;
    // A scale of zero cannot be inverted, so the conversion has to report failure instead of
    // giving a local point.
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(*window, Screen(0, 0), nullptr, local));
}

// The layout pass visits only what changed since it last ran: each change below, made after
// the list settled, must still reach the list by the end of the next frame.
struct ListChange {
    const char* name;
    // Gets the list and its two items; a is 40 high and b is 60 high, with a on top.
    void (*apply)(RectTransform& content, RectTransform& a, RectTransform& b);
    float bTop;  // b's top edge below the content's top, after the change
};

void PrintTo(const ListChange& change, std::ostream* out) {
    *out << change.name;
}

class ListChangeTest : public UiTest, public testing::WithParamInterface<ListChange> {};

TEST_P(ListChangeTest, ReachesTheListAfterItSettled) {
    GameObject* root = MakeCanvas();
    RectTransform* content = MakeRect(root, "content", {0, 0}, {300, 10});
    // With the pivot on the top edge, the top stays at the canvas centre, y 667, while the fitted
    // height changes. The expected positions rely on this.
    content->SetPivot({0.5f, 1});
    content->gameObject()->AddComponent<VerticalLayoutGroup>()->SetFitContent(true);
    RectTransform* a = MakeRect(content->gameObject(), "a", {0, 0}, {50, 40});
    RectTransform* b = MakeRect(content->gameObject(), "b", {0, 0}, {50, 60});
    for (int i = 0; i < 3; ++i) world.Frame(kFrame);
    // Proves that the list has settled with b right below the 40 units of a. Without this check a
    // case could pass on a list that was never laid out.
    ASSERT_NEAR(b->GetWorldCorners()[1].y, 667 - 40, 1e-3f);

    GetParam().apply(*content, *a, *b);
    world.Frame(kFrame);
    world.Frame(kFrame);  // a resized list tells its own parent one frame later
    EXPECT_NEAR(b->GetWorldCorners()[1].y, 667 - GetParam().bTop, 1e-3f);
    // The items belong at the left edge of the 300 wide content. This matters for the tween case,
    // which also moves b sideways.
    EXPECT_NEAR(b->GetWorldCorners()[1].x, 375 - 150, 1e-3f);
}

const ListChange kListChanges[] = {
    {"ATweenMovesAnItem",
     [](RectTransform&, RectTransform&, RectTransform& b) {
         // The group owns the place of its items, so a position written from outside is replaced
         // by the one from the list: b goes back to 40.
         b.transform().SetLocalPosition({90, -300, 0});
     },
     40},
    {"AnItemGrows",
     [](RectTransform&, RectTransform& a, RectTransform&) {
         a.SetSizeDelta({50, 100});
     },
     100},
    {"AnItemIsHidden",
     [](RectTransform&, RectTransform& a, RectTransform&) { a.gameObject()->SetActive(false); }, 0},
    {"TheOrderChanges",
     [](RectTransform&, RectTransform&, RectTransform& b) { b.gameObject()->SetAsFirstSibling(); },
     0},
    {"TheSpacingChanges",
     [](RectTransform& content, RectTransform&, RectTransform&) {
         // The 40 units of a plus the new gap of 7 put b at 47.
         content.gameObject()->GetComponent<LayoutGroup>()->SetSpacing(7);
     },
     47},
    {"AnItemIsDestroyed",
     [](RectTransform& content, RectTransform& a, RectTransform&) {
         content.gameObject()->world().Destroy(a.gameObject());
     },
     0},
    {"AnItemIsAdded",
     [](RectTransform& content, RectTransform&, RectTransform&) {
         GameObject* first =
             content.gameObject()->world().CreateObject("first", content.gameObject());
         // The new item is 25 high and goes to the front, so b follows after 25 + 40 = 65.
         first->AddComponent<RectTransform>()->SetSizeDelta({50, 25});
         first->SetAsFirstSibling();
     },
     65},
};

INSTANTIATE_TEST_SUITE_P(Changes, ListChangeTest, testing::ValuesIn(kListChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, VerticalListStacksItemsAndFitsItsContent) {
    GameObject* root = MakeCanvas();
    RectTransform* content = MakeRect(root, "content", {0, 0}, {300, 10});
    content->SetPivot({0.5f, 1});
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The last two values are the top padding, 5, and the bottom padding, 15; the other two are
    // the sides.
    list->SetPadding({10, 10, 5, 15});
    list->SetSpacing(4);
    // Makes the list set the width of its items: 300 less 10 on each side gives 280, in place of
    // their own 50.
    list->SetControlChildCrossSize(true);
    list->SetFitContent(true);
    RectTransform* a = MakeRect(content->gameObject(), "a", {0, 0}, {50, 40});
    // The height of 999 makes it obvious if a hidden item is counted by mistake.
    RectTransform* hidden = MakeRect(content->gameObject(), "hidden", {0, 0}, {50, 999});
    hidden->gameObject()->SetActive(false);
    RectTransform* b = MakeRect(content->gameObject(), "b", {0, 0}, {50, 60});
    world.Frame(kFrame);

    // The hidden item adds neither its height nor a second gap of 4, so the sum is 124.
    EXPECT_NEAR(content->rect().height, 5 + 40 + 4 + 60 + 15, 1e-3f);
    float top = 667;  // the content's pivot is its top edge, at the canvas centre
    auto ca = a->GetWorldCorners();
    ExpectCorner(ca[1], {375 - 150 + 10, top - 5}, "a top-left");
    EXPECT_NEAR(a->rect().width, 280, 1e-3f);
    ExpectCorner(b->GetWorldCorners()[1], {375 - 150 + 10, top - 5 - 40 - 4}, "b top-left");
}

TEST_F(UiTest, TemplatesCarryWidgetValuesAndBadValuesKeepDefaults) {
    // Mixes good values with unusable ones. A bad value must cost no more than its own property:
    // the object, its component and its siblings are still built.
    auto description = nlohmann::json::parse(R"({
        "name": "Win", "components": [
            {"type": "Canvas", "sortingOrder": 3},
            {"type": "CanvasScaler", "matchWidthOrHeight": 1}],
        "children": [
            {"name": "Bar", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                 "pivot": [0.5, 1], "sizeDelta": [0, 80], "anchoredPosition": [0, -10]},
                {"type": "Image", "sprite": "panel_round", "imageType": "Sliced",
                 "color": "#FF800080", "fillMethod": "Radial360", "fillOrigin": 2,
                 "fillAmount": 1.7}]},
            {"name": "Label", "components": [
                {"type": "Text", "text": "LV 3", "fontSize": "big", "alignment": "UpperRight",
                 "color": [1, 0, 0]}]},
            {"name": "Tabs", "components": [{"type": "ToggleGroup"}], "children": [
                {"name": "One", "components": [
                    {"type": "Image"}, {"type": "Toggle", "group": "..", "isOn": true}]}]},
            {"name": "Broken", "components": [
                {"type": "Image", "fillMethod": "Diagonal", "color": "nope"}]}
        ]})");
    GameObject* win = world.InstantiateJson(description);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->GetComponent<Canvas>()->sortingOrder(), 3);
    EXPECT_FLOAT_EQ(win->GetComponent<CanvasScaler>()->matchWidthOrHeight(), 1);

    GameObject* bar = win->Find("Bar");
    auto* rt = bar->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMin(), Vec2(0, 1));
    // Anchors from 0 to 1 across with a sizeDelta of 0 make the bar as wide as the canvas.
    EXPECT_NEAR(rt->rect().width, win->GetComponent<RectTransform>()->rect().width, 1e-3f);
    auto* img = bar->GetComponent<Image>();
    EXPECT_EQ(img->sprite(), "panel_round");
    EXPECT_EQ(img->type(), ImageType::Sliced);
    EXPECT_EQ(img->fillMethod(), FillMethod::Radial360);
    EXPECT_EQ(img->fillOrigin(), 2);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);  // clamped
    // The digits of #FF800080 are red, green, blue and alpha, so green and alpha are both hex 80,
    // which is 128.
    EXPECT_NEAR(img->color().g, 128 / 255.f, 1e-6f);
    EXPECT_NEAR(img->color().a, 128 / 255.f, 1e-6f);

    auto* label = win->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label->text(), "LV 3");
    EXPECT_EQ(label->fontSize(), 28);  // "big" is no size
    EXPECT_EQ(label->alignment(), TextAnchor::UpperRight);
    // Three components are enough for a colour; alpha is then 1.
    EXPECT_EQ(label->color(), (Color{1, 0, 0, 1}));

    auto* toggle = win->Find("Tabs/One")->GetComponent<Toggle>();
    // The path ".." starts at the toggle's own object, so it names the parent, Tabs.
    EXPECT_EQ(toggle->group(), win->Find("Tabs")->GetComponent<ToggleGroup>());
    EXPECT_TRUE(toggle->isOn());

    auto* broken = win->Find("Broken")->GetComponent<Image>();
    EXPECT_EQ(broken->fillMethod(), FillMethod::None);
    EXPECT_EQ(broken->color(), Color::White());
    // The log has to name the offending property, so that a template's author can find it.
    EXPECT_TRUE(world.log().CapturedContains("fillMethod"));
    EXPECT_TRUE(world.log().CapturedContains("fontSize"));
}

}  // namespace
