/*
 * Builds small scenes from JSON in a test world, advances them in fixed frame steps and checks
 * what the decorative components do to transforms, colours, text and touch hits. The DecorTest
 * constructor registers the component types, which has to come before any JSON that names them is
 * instantiated. Tests then read the result from the components and transforms, either straight
 * after creation or after some frames. The touch tests extend the same fixture with a canvas and
 * ask the event system by raycast which object lies under a point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/GameTestWorld.h"
#include "game/core/Send.h"
#include "game/effects/BoatProxy.h"
#include "game/effects/EventPenetrateProxy.h"
#include "game/effects/LangProxy.h"
#include "game/effects/PositionProxy.h"
#include "game/effects/RotateSelfProxy.h"
#include "game/effects/ScaleProxy.h"
#include "game/effects/ToggleProxy.h"
#include "game/effects/TreeSwinger.h"
#include "game/launch/RegisterDecorComponents.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class DecorTest : public ::testing::Test {
  protected:
    DecorTest() {
        w.world.SetScreenSize(750, 1334);
        RegisterDecorComponents(w.world);
    }
    GameObject* Make(const char* json, GameObject* parent = nullptr) {
        return w.world.InstantiateJson(nlohmann::json::parse(json), parent);
    }
    // The small slack stops float error in the running sum from adding an extra frame: 0.4 s at
    // 0.02 s gives 20 frames, not 21. A time that is not a whole number of steps is rounded up to
    // the next frame.
    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) w.world.Frame(dt);
    }
    testing::GameTestWorld w;
};

TEST_F(DecorTest, ASwitchShowsItsStateAtOnceThenSlidesToEachChange) {
    GameObject* sw = Make(R"({"name": "Switch", "components": [
        {"type": "RectTransform", "sizeDelta": [80, 40]}, {"type": "Image"},
        {"type": "Toggle", "isOn": true}, {"type": "ToggleProxy"}],
        "children": [{"name": "Finger", "components": [{"type": "RectTransform"}]}]})");
    auto* proxy = sw->GetComponent<ToggleProxy>();
    auto* bg = sw->GetComponent<engine::Image>();
    // No frame has run yet, so the finger position and the colour must have been set while the
    // object was created, not reached by sliding.
    EXPECT_EQ(proxy->finger()->anchoredPosition(), Vec2(20, 0));
    EXPECT_EQ(bg->color(), ToggleProxy::OnColor());

    sw->GetComponent<engine::Toggle>()->SetIsOn(false);
    // At 0.4 s the finger must lie strictly between its two ends, which tells a slide from a jump.
    // The further 0.5 s lets it finish.
    Run(0.4f);
    float x = proxy->finger()->anchoredPosition().x;
    EXPECT_LT(x, 20);
    EXPECT_GT(x, -20);
    Run(0.5f);
    EXPECT_NEAR(proxy->finger()->anchoredPosition().x, -20, 1e-3f);
    engine::Color off = ToggleProxy::OffColor();
    EXPECT_NEAR(bg->color().r, off.r, 1e-3f);
    EXPECT_NEAR(bg->color().b, off.b, 1e-3f);
    // The checks above would pass for whatever colour OffColor returns, so this one pins its red
    // channel: 0xAB is 171, and 171 / 255 is about 0.67.
    EXPECT_NEAR(off.r, 0xAB / 255.0f, 1e-3f);
}

TEST_F(DecorTest, ALabelKeepsItsKeyAndFollowsLanguageChanges) {
    GameObject* authored = Make(R"({"components": [{"type": "Text", "text": "Collect"},
                                                    {"type": "LangProxy"}]})");
    GameObject* keyed = Make(R"({"components": [{"type": "Text", "text": "x"},
                                                 {"type": "LangProxy", "key": "Hatch"}]})");
    auto text = [](GameObject* o) { return o->GetComponent<engine::Text>()->text(); };
    // Without a "key" field the label takes its authored text as the key. With one, as in the
    // second object, the text for that key replaces the authored "x" at creation.
    EXPECT_EQ(authored->GetComponent<LangProxy>()->langKey(), "Collect");
    EXPECT_EQ(text(authored), "Collect");
    EXPECT_EQ(text(keyed), "Hatch");
    // Overwriting the text first proves that the message makes the label write its text again from
    // the key, instead of leaving what is there.
    keyed->GetComponent<engine::Text>()->SetText("changed");
    Send::SendMsg(SendType::LangChange);
    EXPECT_EQ(text(keyed), "Hatch");
    // Nothing to set: logged, and nothing breaks.
    Make(R"({"name": "NoLabel", "components": [{"type": "LangProxy", "key": "K"}]})");
    EXPECT_TRUE(w.Logged("Can not set text"));
    // The object without a Text is still in the world, so the message has to get through with it
    // present.
    Send::SendMsg(SendType::LangChange);
}

TEST_F(DecorTest, TreesSwayAboutXAndKeepTheirHeadingUnlessYSwingsToo) {
    for (bool swingY : {false, true}) {
        SCOPED_TRACE(swingY);
        nlohmann::json d = nlohmann::json::parse(R"({"name": "Trees",
            "components": [{"type": "TreeSwinger", "swingSpeedX": 2, "swingMaxAngleX": 5,
                            "swingSpeedY": 3, "swingMaxAngleY": 8, "direction": 30}],
            "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]})");
        d["components"][0]["enableYAxisSwinging"] = swingY;
        GameObject* trees = w.world.InstantiateJson(d);
        // The extremes start far outside any possible angle, so the first sample replaces all four
        // of them.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int i = 0; i < 100; ++i) {
            w.world.Frame(0.02f);
            for (GameObject* t : trees->children()) {
                Vec3 e = t->transform().eulerAngles();
                // Folds angles above 180 to negative ones, so 356 reads as -4. Without this a
                // small swing to the negative side would look like nearly a full turn and break
                // the upper bound.
                float ex = e.x > 180 ? e.x - 360 : e.x, ey = e.y > 180 ? e.y - 360 : e.y;
                minX = std::min(minX, ex), maxX = std::max(maxX, ex);
                minY = std::min(minY, ey), maxY = std::max(maxY, ey);
            }
        }
        EXPECT_GT(maxX, 2);
        EXPECT_LT(minX, -2);
        EXPECT_LE(maxX, 5.01f);
        // With the Y swing on, only the spread of headings is checked. With it off, both extremes
        // must equal the authored direction of 30, which means no tree left its heading in any
        // sampled frame.
        if (swingY) {
            EXPECT_GT(maxY - minY, 4);
        } else {
            EXPECT_NEAR(minY, 30, 1e-2f);
            EXPECT_NEAR(maxY, 30, 1e-2f);
        }
        w.world.Destroy(trees);
    }
}

TEST_F(DecorTest, APulseGrowsPastItsTopThenShrinksPastItsBottom) {
    GameObject* o = Make(R"({"components": [{"type": "ScaleProxy", "minScale": 0.9,
                                             "maxScale": 1.1, "speed": 0.5}]})");
    auto* pulse = o->GetComponent<ScaleProxy>();
    // Measures how long the growing phase lasts. Growing by 0.1 at 0.5 a second takes 0.2 s, or
    // ten frames, and the tolerance allows one frame either way. The limit of 1 s in the loop ends
    // the test if the direction never flips.
    float t = 0;
    while (pulse->isScale && t < 1) w.world.Frame(0.02f), t += 0.02f;
    EXPECT_NEAR(t, 0.2f, 0.021f);
    EXPECT_GE(pulse->timer(), 1.1f);
    // The flip comes only after the top is passed, so the overshoot can be as large as one frame's
    // growth: 0.5 * 0.02 = 0.01, plus a little for rounding.
    EXPECT_LT(pulse->timer(), 1.1f + 0.011f);
    EXPECT_FLOAT_EQ(o->transform().localScale().y, pulse->timer());
    float down = 0;
    while (!pulse->isScale && down < 2) w.world.Frame(0.02f), down += 0.02f;
    // Falling 0.2 at 0.5 a second takes 0.4 s. The tolerance covers two frames because the fall
    // begins above 1.1 and also ends a little below 0.9.
    EXPECT_NEAR(down, 0.4f, 0.045f);  // from just over the top
    EXPECT_LE(pulse->timer(), 0.9f);
}

TEST_F(DecorTest, SpinsAndBoatsMoveAsTuned) {
    GameObject* wheel = Make(R"({"components": [{"type": "RotateSelfProxy"}]})");
    GameObject* boat = Make(R"({"position": [1, 2, 3], "components": [
        {"type": "BoatProxy", "offsetXYZ": [0.5, 0.2, 0.3]}]})");
    Run(1.0f);
    // A turn of -80 degrees in one second is read back as 280, since the angle is reported from 0
    // to 360.
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, 360 - 80, 0.05f);
    auto* b = boat->GetComponent<BoatProxy>();
    EXPECT_GE(b->speed(), 1.0f);
    EXPECT_LE(b->speed(), 1.5f);
    // The boat's speed is only known to lie between 1 and 1.5, so the expected place is worked out
    // from its own timer. The offsets scale sin, cos * sin and cos around the authored position.
    float s = std::sin(b->timer()), c = std::cos(b->timer());
    Vec3 expected = Vec3(1, 2, 3) + Vec3(0.5f * s, 0.2f * c * s, 0.3f * c);
    EXPECT_LT(glm::distance(boat->transform().localPosition(), expected), 1e-4f);
}

TEST_F(DecorTest, ALabelFacesForwardWhateverItsParentDoes) {
    GameObject* parent = Make(R"({"rotation": [0, 90, 30]})");
    GameObject* label = Make(R"({"components": [{"type": "PositionProxy"}]})", parent);
    // A unit quaternion whose w is 1 or -1 turns nothing. Both signs stand for the same rotation,
    // hence the absolute value.
    EXPECT_NEAR(std::abs(label->transform().rotation().w), 1, 1e-5f);  // no turn at all
    parent->transform().SetEulerAngles(Vec3(10, 20, 30));
    // Adjust is called directly because no frame runs after the parent is turned.
    label->GetComponent<PositionProxy>()->Adjust();
    EXPECT_NEAR(std::abs(label->transform().rotation().w), 1, 1e-5f);  // no turn at all
}

// Touch areas on a screen canvas: a button under a full-screen blocker, and odd shapes.
class TouchAreaTest : public DecorTest {
  protected:
    // The base constructor has already registered the components and set the screen to 750 by
    // 1334. The scaler uses the same resolution, so the sizes in the JSON can be read as screen
    // pixels.
    TouchAreaTest() {
        w.world.Service<engine::EventSystem>();
        canvas = Make(R"({"name": "Canvas", "components": [{"type": "Canvas"},
            {"type": "CanvasScaler", "referenceResolution": [750, 1334]}]})");
    }
    GameObject* Hit(Vec2 p) {
        // A frame of zero length lets the world take in what was just created or changed before
        // the raycast, without moving time on.
        w.world.Frame(0);
        return w.world.Service<engine::EventSystem>().Raycast(p);
    }
    GameObject* canvas = nullptr;
    const Vec2 centre{375, 667};
};

TEST_F(TouchAreaTest, ABlockerSwallowsTouchesExceptThroughItsHole) {
    GameObject* under = Make(R"({"name": "Under", "components": [
        {"type": "RectTransform", "sizeDelta": [750, 1334]}, {"type": "Image"}]})",
                             canvas);
    GameObject* hole = Make(R"({"name": "Hole", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 100]},
        {"type": "Image", "raycastTarget": false}]})",
                            canvas);
    GameObject* blocker = Make(R"({"name": "Blocker", "components": [
        {"type": "RectTransform", "sizeDelta": [750, 1334]},
        {"type": "EventPenetrateProxy", "color": [0, 0, 0, 0.5]}]})",
                               canvas);
    // The blocker was added last, so it lies above the full-screen image and takes the touch. The
    // hole has raycastTarget off and therefore is never the answer itself; it only lends its
    // rectangle.
    EXPECT_EQ(Hit(centre), blocker);
    blocker->GetComponent<EventPenetrateProxy>()->SetTarget(hole->GetComponent<engine::Image>());
    EXPECT_EQ(Hit(centre), under);
    // The hole is 200 by 100 around the centre, reaching 100 sideways and 50 up and down. The
    // offset (90, 40) is therefore inside it, while (120, 0) is past its side.
    EXPECT_EQ(Hit(centre + Vec2(90, 40)), under);
    EXPECT_EQ(Hit(centre + Vec2(120, 0)), blocker);
}

TEST_F(TouchAreaTest, AnOddShapedAreaTakesOnlyTouchesInsideItsOutline) {
    GameObject* under = Make(R"({"name": "Under", "components": [
        {"type": "RectTransform", "sizeDelta": [750, 1334]}, {"type": "Image"}]})",
                             canvas);
    GameObject* area = Make(R"({"name": "Triangle", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 200]},
        {"type": "NonRectangularButtonImage"},
        {"type": "PolygonCollider2D", "points": [[-100, -100], [100, -100], [0, 100]]},
        {"type": "Button"}]})",
                            canvas);
    // The triangle narrows from a base of 200 at y = -100 to a point at y = 100. At y = -50 it
    // still reaches 75 to each side, so the middle is inside; at y = 90 it reaches only 5.
    EXPECT_EQ(Hit(centre + Vec2(0, -50)), area);
    // A corner of its rectangle, outside the triangle: the touch goes to what lies below.
    EXPECT_EQ(Hit(centre + Vec2(-90, 90)), under);
}

}  // namespace
}  // namespace game
