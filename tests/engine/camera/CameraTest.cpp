/*
 * Checks how Camera turns world points into screen and viewport points and rays, and back again.
 * The parameterised tests share a fixture with one tilted camera over a floor and run once per
 * lens, so each property has to hold for perspective and orthographic projection alike. The other
 * tests build their own World and cover hand-computed points, the choice of main camera, refused
 * settings, loading from JSON and the Screen service. Many tolerances are close to float precision
 * at these coordinates, so moving the fixture's camera may call for new ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"

using namespace engine;

namespace {

// Both sizes are set in either mode. The one that belongs to the other mode is given the camera's
// default, 60 for the field of view or 5 for the orthographic size.
struct Lens {
    const char* name;
    bool orthographic;
    float fieldOfView;
    float orthographicSize;
};

// The farm's camera: high behind the coop, looking down at it, on a portrait screen.
class CameraTest : public ::testing::TestWithParam<Lens> {
  protected:
    const Vec3 eye{8, 20, -45};
    const Vec3 target{9, 0, -28};
    // The lambda is called on the spot because the options have to be complete before World is
    // constructed. The tests below repeat 450 and 800 as plain numbers, so change them together.
    World world{[] {
        WorldOptions o = WorldOptions::Quiet();
        o.screenWidth = 450;
        o.screenHeight = 800;
        return o;
    }()};
    Camera* camera = nullptr;

    // LookAt comes after SetPosition because the direction depends on where the object stands. The
    // line of sight drops 20 over about 17 along the floor, roughly 50 degrees. With the 40-degree
    // lens even the top edge looks some 30 degrees down, so each screen point has a floor point.
    void SetUp() override {
        GameObject* o = world.CreateObject("FarmCamera");
        o->transform().SetPosition(eye);
        o->transform().LookAt(target);
        camera = o->AddComponent<Camera>();
        camera->SetOrthographic(GetParam().orthographic);
        camera->SetFieldOfView(GetParam().fieldOfView);
        camera->SetOrthographicSize(GetParam().orthographicSize);
    }
};

// Where a ray meets the floor y = 0.
glm::dvec3 OnFloor(const glm::dvec3& o, const glm::dvec3& d) {
    // Solves o.y + t * d.y = 0 for t: from height 20 with d.y = -0.5, t is 40. A level ray has no
    // solution, so d.y must not be 0.
    return o + d * (-o.y / d.y);
}
glm::dvec3 OnFloor(const Ray& ray) {
    return OnFloor(glm::dvec3(ray.origin), glm::dvec3(ray.direction));
}

TEST_P(CameraTest, ScreenPointToTheFloorAndBackLandsOnTheSamePixel) {
    double worst = 0, worstFloat = 0;
    // Both steps are exact in binary, so the 13 by 21 grid includes the edges at 450 and 800.
    for (double x = 0; x <= 450; x += 37.5) {
        for (double y = 0; y <= 800; y += 40) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            glm::dvec3 origin, direction;
            camera->ScreenPointToRayD({x, y}, origin, direction);
            // Ends the test if the ray doesn't point down, since OnFloor would then divide by zero
            // or find a point behind the origin.
            ASSERT_LT(direction.y, 0);
            glm::dvec3 floor = OnFloor(origin, direction);
            glm::dvec3 back = camera->WorldToScreenPointD(floor);
            worst = std::max({worst, std::abs(back.x - x), std::abs(back.y - y)});
            // The depth it reports puts the point back where it was.
            EXPECT_LT(glm::distance(camera->ScreenToWorldPointD(back), floor), 1e-9);

            // Through floats: one float step of a farm coordinate (3.8e-6 at z = -45) is
            // already about 2e-4 of a pixel here.
            Ray ray = camera->ScreenPointToRay(Vec2(float(x), float(y)));
            Vec3 s = camera->WorldToScreenPoint(Vec3(OnFloor(ray)));
            worstFloat = std::max({worstFloat, std::abs(s.x - x), std::abs(s.y - y)});
        }
    }
    EXPECT_LT(worst, 1e-4);
    EXPECT_LT(worstFloat, 5e-4);
}

TEST_P(CameraTest, TheLookAtPointIsTheScreenCentre) {
    // The turn LookAt stores is a float quaternion, good to about 1e-4 of a pixel here.
    Vec3 s = camera->WorldToScreenPoint(target);
    EXPECT_NEAR(s.x, 225, 1e-3f);
    EXPECT_NEAR(s.y, 400, 1e-3f);
    // The z of a screen point is its depth in world units, here sqrt(1 + 400 + 289), about 26.27.
    EXPECT_NEAR(s.z, glm::distance(eye, target), 1e-4f);
    Vec3 v = camera->WorldToViewportPoint(target);
    EXPECT_NEAR(v.x, 0.5f, 1e-6f);
    EXPECT_NEAR(v.y, 0.5f, 1e-6f);
    Ray centre = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_NEAR(glm::length(centre.direction - glm::normalize(target - eye)), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(Vec3(OnFloor(centre)), target), 0, 1e-4f);
}

// Viewport x and y are the screen values divided by the screen size. The depth is the same in both
// spaces, which is why z is compared exactly.
TEST_P(CameraTest, ViewportAndScreenPointsAgree) {
    const Vec3 points[] = {{9, 0, -28}, {4, 1.5f, -30}, {15, 0.2f, -22}};
    for (const Vec3& p : points) {
        Vec3 s = camera->WorldToScreenPoint(p);
        Vec3 v = camera->WorldToViewportPoint(p);
        EXPECT_NEAR(v.x * 450, s.x, 1e-3f);
        EXPECT_NEAR(v.y * 800, s.y, 1e-3f);
        EXPECT_EQ(v.z, s.z);
        EXPECT_LT(glm::distance(camera->ViewportToWorldPoint(v), p), 1e-4f);
        EXPECT_LT(glm::distance(camera->ScreenToViewportPoint(s), v), 1e-6f);
        EXPECT_LT(glm::distance(camera->ViewportToScreenPoint(v), s), 1e-3f);
    }
    // Projected together, each point lands exactly where it lands alone.
    std::vector<Vec3> together{Vec3(1)};  // whatever was there is replaced
    camera->WorldToScreenPoints(points, together);
    ASSERT_EQ(together.size(), std::size(points));
    // The batch call must match the single call exactly, so there is no tolerance here.
    for (size_t i = 0; i < together.size(); ++i)
        EXPECT_EQ(together[i], camera->WorldToScreenPoint(points[i]));
}

// Holds the matrices to the same result as the point methods, so that the two ways to a screen
// position can't drift apart.
TEST_P(CameraTest, ProjectionTimesViewGivesGlClipSpace) {
    Mat4 pv = camera->projectionMatrix() * camera->viewMatrix();
    const Vec3 points[] = {{9, 0, -28}, {4, 1.5f, -30}, {15, 0.2f, -22}};
    for (const Vec3& p : points) {
        Vec4 clip = pv * Vec4(p, 1);
        // Dividing by w gives a range of -1 to 1 across the view, against 0 to 1 in the viewport:
        // 0.75 there is 0.5 here.
        Vec3 ndc = Vec3(clip) / clip.w;
        Vec3 v = camera->WorldToViewportPoint(p);
        EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-4f);
        EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-4f);
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
    // Depth runs from -1 on the near plane to +1 on the far plane, along the view axis.
    Vec3 fwd = camera->transform().forward();
    for (auto [distance, depth] :
         {std::pair{camera->nearClipPlane(), -1.f}, std::pair{camera->farClipPlane(), 1.f}}) {
        Vec4 clip = pv * Vec4(eye + fwd * distance, 1);
        EXPECT_NEAR(clip.z / clip.w, depth, 1e-3f);
        EXPECT_GT(clip.w, 0);
    }
    // The view matrix puts the camera at the origin looking down +z.
    Vec3 inView = Vec3(camera->viewMatrix() * Vec4(target, 1));
    EXPECT_NEAR(glm::length(inView - Vec3(0, 0, glm::distance(eye, target))), 0, 1e-4f);
}

// The lens name ends the test name, as in "/perspective". GoogleTest accepts only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(Lenses, CameraTest,
                         ::testing::Values(Lens{"perspective", false, 40, 5},
                                           Lens{"orthographic", true, 60, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KnownPoint {
    const char* name;
    Vec3 world;
    Vec3 screen;
};

TEST(CameraGeometryTest, RightIsRightAndUpIsUpOnScreen) {
    World world(WorldOptions::Quiet());
    world.SetScreenSize(200, 100);
    auto* camera = world.CreateObject("cam")->AddComponent<Camera>();
    camera->SetFieldOfView(90);  // at distance 1 the view spans y -1..1 and x -2..2
    // Pixel 0, 0 is the bottom left. For {-4, -2, 2}, dividing by the depth gives -2 and -1, the
    // left and bottom limits of the view. The point behind the camera still lands on the centre
    // pixel, and only its negative z tells it apart.
    const KnownPoint cases[] = {
        {"centre", {0, 0, 1}, {100, 50, 1}},
        {"right edge", {2, 0, 1}, {200, 50, 1}},
        {"top edge", {0, 1, 1}, {100, 100, 1}},
        {"bottom left, twice as far", {-4, -2, 2}, {0, 0, 2}},
        {"behind the camera", {0, 0, -3}, {100, 50, -3}},
    };
    for (const KnownPoint& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_LT(glm::distance(camera->WorldToScreenPoint(k.world), k.screen), 1e-4f);
    }
    EXPECT_FLOAT_EQ(camera->aspect(), 2);
    // Turned a quarter about y, it looks along +x: +z is now to its left.
    camera->transform().SetEulerAngles({0, 90, 0});
    // Seen from the turned camera this point is 1 to the left at depth 1, half way to the edge at
    // 2, so it lands near pixel 50.
    EXPECT_LT(camera->WorldToScreenPoint({1, 0, 1}).x, 100);
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 0, 0}).x, 100, 1e-4f);

    // The screen size is read when used.
    world.SetScreenSize(100, 100);
    EXPECT_EQ(camera->pixelWidth(), 100);
    EXPECT_FLOAT_EQ(camera->aspect(), 1);
}

TEST(CameraGeometryTest, OrthographicRaysAreParallelAndStartOnTheNearPlane) {
    World world(WorldOptions::Quiet());
    world.SetScreenSize(100, 200);
    GameObject* o = world.CreateObject("cam");
    o->transform().SetPosition({0, 10, 0});
    o->transform().SetEulerAngles({90, 0, 0});  // looking straight down
    auto* camera = o->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(4);
    // The camera stands at y = 10, so a near plane at 1 makes the rays start at y = 9.
    camera->SetNearClipPlane(1);
    Ray corner = camera->ScreenPointToRay(Vec2(100, 200));
    EXPECT_LT(glm::distance(corner.direction, Vec3(0, -1, 0)), 1e-6f);
    // Half height 4, half width 2; looking down with +z up the screen.
    EXPECT_LT(glm::distance(corner.origin, Vec3(2, 9, 4)), 1e-5f);
}

// The untagged ui camera is created first, so picking farm shows that the tag beats the order.
// Disabling the component and deactivating its object each make Main fall back to ui.
TEST(CameraMainTest, TaggedCameraWinsOtherwiseTheFirstEnabledOne) {
    World world(WorldOptions::Quiet());
    EXPECT_EQ(Camera::Main(world), nullptr);
    auto* ui = world.CreateObject("ui")->AddComponent<Camera>();
    GameObject* farmObject = world.CreateObject("farm");
    farmObject->SetTag("MainCamera");
    auto* farm = farmObject->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), farm);
    EXPECT_EQ(Camera::All(world).size(), 2u);
    farm->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), ui);
    farm->SetEnabled(true);
    farmObject->SetActive(false);
    EXPECT_EQ(Camera::Main(world), ui);
    EXPECT_EQ(Camera::All(world).size(), 1u);
    // With farm's object inactive and ui disabled, Main has to return null rather than a camera
    // that is off.
    ui->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
    farmObject->SetActive(true);
    // Main stops returning the camera as soon as its object is marked, before FlushDestroyed runs.
    world.Destroy(farmObject);
    EXPECT_EQ(Camera::Main(world), nullptr);
    world.FlushDestroyed();
    // The ui camera was never destroyed, but it is still disabled, so All leaves it out.
    EXPECT_TRUE(Camera::All(world).empty());
}

TEST(CameraSettingsTest, BadLensValuesAreRefusedWithALogLine) {
    World world(WorldOptions::Quiet());
    // Capture has to start before the setters run, because their log lines are checked at the end.
    world.log().StartCapture();
    auto* camera = world.CreateObject("cam")->AddComponent<Camera>();
    camera->SetFieldOfView(0);
    camera->SetFieldOfView(180);
    // Comparisons such as NAN <= 0 and NAN >= 180 are false, so a range check written that way
    // would let it through.
    camera->SetFieldOfView(NAN);
    EXPECT_EQ(camera->fieldOfView(), 60);
    camera->SetOrthographicSize(-1);
    EXPECT_EQ(camera->orthographicSize(), 5);
    camera->SetNearClipPlane(0);
    EXPECT_EQ(camera->nearClipPlane(), 0.3f);
    // Positive, but nearer than the near plane, which is still 0.3 because the 0 above was
    // refused.
    camera->SetFarClipPlane(0.1f);
    EXPECT_EQ(camera->farClipPlane(), 1000);
    EXPECT_TRUE(world.log().CapturedContains("field of view"));
    EXPECT_TRUE(world.log().CapturedContains("far plane"));
    // Still a usable camera.
    Ray r = camera->ScreenPointToRay(Vec2(10, 10));
    EXPECT_NEAR(glm::length(r.direction), 1, 1e-6f);
}

TEST(CameraSettingsTest, LoadsFromATemplateWithLayerNames) {
    World world(WorldOptions::Quiet());
    GameObject* o = world.InstantiateJson(nlohmann::json::parse(R"({
        "tag": "MainCamera",
        "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 1,
                        "farClipPlane": 300, "depth": 2, "cullingMask": ["Default", "Chicken"],
                        "clearFlags": "Depth", "backgroundColor": [0.5, 0.25, 0]}]})"));
    // ASSERT rather than EXPECT, here and for the camera, so the test ends before a null pointer
    // is used.
    ASSERT_NE(o, nullptr);
    Camera* camera = Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView(), 40);
    EXPECT_EQ(camera->nearClipPlane(), 1);
    EXPECT_EQ(camera->farClipPlane(), 300);
    EXPECT_EQ(camera->depth(), 2);
    EXPECT_TRUE(camera->SeesLayer(0));
    EXPECT_TRUE(camera->SeesLayer(world.layers().NameToLayer("Chicken")));
    // The mask holds the listed layers only, so a layer the template doesn't name stays hidden.
    EXPECT_FALSE(camera->SeesLayer(world.layers().NameToLayer("UI")));
    EXPECT_EQ(camera->clearFlags(), Camera::ClearFlags::DepthOnly);
    // The template gives three components, and alpha is filled in as 1.
    EXPECT_EQ(camera->backgroundColor(), (Color{0.5f, 0.25f, 0, 1}));
}

TEST(ScreenTest, ReportsTheWorldsScreenAndKeepsTheSleepSetting) {
    World world(WorldOptions::Quiet());
    world.log().StartCapture();
    Screen& screen = world.Service<Screen>();
    // Nothing has set a size yet, so these are the values that come with WorldOptions::Quiet.
    EXPECT_EQ(screen.width(), 450);
    EXPECT_EQ(screen.height(), 800);
    world.SetScreenSize(1080, 2340);
    // The reference was fetched before the resize, so Screen has to follow the world's current
    // size.
    EXPECT_EQ(screen.width(), 1080);
    EXPECT_EQ(screen.height(), 2340);
    EXPECT_FALSE(screen.neverSleep());
    screen.SetSleepTimeout(Screen::kNeverSleep);
    EXPECT_TRUE(screen.neverSleep());
    // The boolean setter works on the same setting as the timeout: false puts it back to
    // kSystemSetting.
    screen.SetNeverSleep(false);
    EXPECT_EQ(screen.sleepTimeout(), Screen::kSystemSetting);
    // An unknown negative value leaves the timeout at kSystemSetting, as set just before, and is
    // logged.
    screen.SetSleepTimeout(-7);
    EXPECT_EQ(screen.sleepTimeout(), Screen::kSystemSetting);
    EXPECT_TRUE(world.log().CapturedContains("sleep timeout"));
    // Both ways of fetching lead to one object per world, so a setting made through one is seen
    // through the other.
    EXPECT_EQ(&Screen::Of(world), &screen);
}

}  // namespace
