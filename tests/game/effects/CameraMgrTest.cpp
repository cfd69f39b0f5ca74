/*
 * Covers how the view adapts to the screen: the manager that switches, widens and moves the farm
 * and hatch cameras, the component that fits a single lens, the recognition of iPads, and the
 * matching of canvas scalers. Tests set a screen size, build objects in a test world, then call
 * the component or step a few frames. Expected values come from the ratio between the screen and
 * the 750 x 1334 design format. Scene changes reach the manager through a shared service, so
 * several tests drive it by invoking that notification.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/GameTestWorld.h"
#include "game/effects/Camera3DScale.h"
#include "game/effects/CameraMgr.h"
#include "game/effects/DeviceProfile.h"
#include "game/effects/IpadFit.h"
#include "game/launch/LaunchSteps.h"
#include "game/launch/RegisterEffectsComponents.h"

namespace game {
namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vec3;

// Must equal the FarmCamera's fieldOfView in the rig below; the widened values are worked out from
// it.
constexpr float kAuthoredFov = 50.f;

// A camera rig like the farm's: the manager's object with the two cameras as children.
class CameraRig : public ::testing::Test {
  protected:
    explicit CameraRig(int width = 450, int height = 800) {
        // The size is in place before any object exists, and the component types are registered
        // before the JSON that names them is read.
        w.world.SetScreenSize(width, height);
        RegisterEffectsComponents(w.world.registry());
        rig = w.world.InstantiateJson(nlohmann::json::parse(R"({
            "name": "CameraMgr", "components": [{"type": "CameraMgr"}],
            "children": [
              {"name": "FarmCamera", "position": [0, 5, 0], "rotation": [56, 322.5, 0],
               "components": [{"type": "Camera", "fieldOfView": 50}]},
              {"name": "HatchCamera", "components": [{"type": "Camera", "fieldOfView": 40}]}
            ]})"));
    }

    CameraMgr& mgr() { return CameraMgr::Instance(); }
    Camera* farm() { return rig->Find("FarmCamera")->GetComponent<Camera>(); }
    Camera* hatch() { return rig->Find("HatchCamera")->GetComponent<Camera>(); }

    testing::GameTestWorld w;
    GameObject* rig = nullptr;
};

// Compares each axis on its own, so a failure names the one that is off; the tolerance absorbs
// float error at the end of a move.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST(CameraMgrFit, TallScreensScaleTheHeightToTheDesignWidth) {
    struct Case {
        int width, height, expected;
    };
    // The result is the design height of 1334 unless 750 / width x height comes out larger. For
    // 450 x 800 that is 1333.33, which is below it, so 1334 stays. A zero in either dimension also
    // gives 1334.
    const Case cases[] = {
        {750, 1334, 1334},                       // the design format itself
        {450, 800, 1334},                        // a shade wider than the design: kept
        {1080, 2340, 1625},                      // 750 / 1080 x 2340
        {1080, 2400, 1667},                      // 1666.67 rounds up
        {720, 1600, 1667},  {1536, 2048, 1334},  // a tablet is wider: kept
        {1334, 750, 1334},                       // landscape: kept
        {0, 800, 1334},                          // no screen yet: kept
        {450, 0, 1334},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CameraMgr::FitHeight(c.width, c.height), c.expected)
            << c.width << "x" << c.height;
}

TEST_F(CameraRig, InitFindsTheCamerasAndPlacesTheFarmCameraLow) {
    mgr().Init();
    EXPECT_EQ(mgr().GetCamera(EnumScene::Coop), farm());
    EXPECT_EQ(mgr().GetCamera(EnumScene::Hatch), hatch());
    EXPECT_EQ(mgr().MainCamera(), farm());
    // The camera of the current scene has its object active and the other is switched off, so the
    // two do not draw together.
    EXPECT_TRUE(farm()->gameObject()->activeSelf());
    EXPECT_FALSE(hatch()->gameObject()->activeSelf());
    ExpectNear(farm()->transform().position(), CameraMgr::LowPos);
    // 450 x 800 is not taller than the design format.
    EXPECT_FLOAT_EQ(farm()->fieldOfView(), kAuthoredFov);
    EXPECT_EQ(w.Errors(), 0);
}

TEST_F(CameraRig, FollowsTheSceneNotification) {
    mgr().Init();
    auto& scenes = w.world.Service<SceneChange>();
    // The notification itself makes the switch; no frame has to pass before the cameras are
    // checked.
    scenes.OnSceneChange.Invoke(EnumScene::Hatch);
    EXPECT_EQ(mgr().MainCamera(), hatch());
    EXPECT_TRUE(hatch()->gameObject()->activeSelf());
    EXPECT_FALSE(farm()->gameObject()->activeSelf());
    scenes.OnSceneChange.Invoke(EnumScene::Coop);
    EXPECT_EQ(mgr().MainCamera(), farm());
    EXPECT_FALSE(hatch()->gameObject()->activeSelf());
}

TEST_F(CameraRig, AppliesTheSceneCurrentAtInit) {
    // Set without a notification, so Init has to read the current scene for itself and not wait
    // for the next change.
    w.world.Service<SceneChange>().current = EnumScene::Hatch;
    mgr().Init();
    EXPECT_EQ(mgr().MainCamera(), hatch());
    EXPECT_FALSE(farm()->gameObject()->activeSelf());
}

TEST_F(CameraRig, InitTwiceDoesNotWidenTwice) {
    w.world.SetScreenSize(1080, 2400);
    mgr().Init();
    mgr().Init();
    // The factor applies to the authored 50 and gives about 62.5. Applied again to the widened
    // value it would give about 78.
    EXPECT_FLOAT_EQ(farm()->fieldOfView(), kAuthoredFov * 1667.f / 1334.f);
}

// Hands the size to the base constructor, so the rig is built on a tall screen from the beginning.
class TallScreen : public CameraRig {
  protected:
    TallScreen() : CameraRig(1080, 2400) {}
};

TEST_F(TallScreen, WidensTheFarmCameraOnly) {
    mgr().Init();
    EXPECT_FLOAT_EQ(farm()->fieldOfView(), kAuthoredFov * 1667.f / 1334.f);
    // The hatch camera keeps its authored 40 on the same screen.
    EXPECT_FLOAT_EQ(hatch()->fieldOfView(), 40.f);
}

TEST_F(TallScreen, RefitsWhenTheWindowChangesShape) {
    mgr().Init();
    w.world.SetScreenSize(450, 800);
    // The new size is picked up while a frame runs, so each change of size is followed by one
    // before the lens is read.
    w.Frames(1, 0.016f);
    EXPECT_FLOAT_EQ(farm()->fieldOfView(), kAuthoredFov);
    w.world.SetScreenSize(1080, 2340);
    w.Frames(1, 0.016f);
    // Again worked out from the authored value: 50 x 1625 / 1334 is about 60.9, with nothing left
    // over from the sizes before.
    EXPECT_FLOAT_EQ(farm()->fieldOfView(), kAuthoredFov * 1625.f / 1334.f);
}

TEST_F(CameraRig, MoveCamRisesAndComesBackInHalfASecond) {
    mgr().Init();
    mgr().MoveCam(true);
    // 45 frames of 0.0125 s are 0.5625 s, just past the half second a move takes, so the end
    // position has been reached.
    w.Frames(45, 0.0125f);
    ExpectNear(farm()->transform().position(), CameraMgr::HighPos);
    mgr().MoveCam(false);
    w.Frames(45, 0.0125f);
    ExpectNear(farm()->transform().position(), CameraMgr::LowPos);
}

TEST_F(CameraRig, ASecondMoveFinishesTheFirstAtOnce) {
    mgr().Init();
    mgr().MoveCam(true);
    // Only 0.1 s into the rise when the way down is ordered.
    w.Frames(2, 0.05f);
    mgr().MoveCam(false);
    // The rise completed on the spot, so the way down starts from the top.
    ExpectNear(farm()->transform().position(), CameraMgr::HighPos);
    w.Frames(1, 0.05f);
    Vec3 p = farm()->transform().position();
    // Strictly between the two ends, which shows that the way down is a movement and not a jump.
    EXPECT_LT(p.y, CameraMgr::HighPos.y);
    EXPECT_GT(p.y, CameraMgr::LowPos.y);
    w.Frames(20, 0.05f);
    ExpectNear(farm()->transform().position(), CameraMgr::LowPos);
}

// Nothing is put into the world here, so both lookups fail. Each logs one error, and the later
// calls must leave the manager with a null camera and not dereference it.
TEST(CameraMgrWithoutCameras, LogsAndStaysUsable) {
    testing::GameTestWorld w;
    CameraMgr& mgr = CameraMgr::Instance();
    mgr.Init();
    EXPECT_EQ(w.Count(engine::LogLevel::Error, "FarmCamera"), 1);
    EXPECT_EQ(w.Count(engine::LogLevel::Error, "HatchCamera"), 1);
    EXPECT_EQ(mgr.MainCamera(), nullptr);
    EXPECT_EQ(mgr.GetCamera(EnumScene::Coop), nullptr);
    mgr.MoveCam(true);
    w.Frames(3, 0.1f);
    w.world.Service<SceneChange>().OnSceneChange.Invoke(EnumScene::Hatch);
    EXPECT_EQ(mgr.MainCamera(), nullptr);
}

TEST_F(CameraRig, StartUpRunsItsInitInTheCameraSlot) {
    auto& slot = w.world.Service<LaunchSteps>()[InitStep::CameraMgr];
    // Stops the test here if the slot is empty, before it is called.
    ASSERT_TRUE(static_cast<bool>(slot));
    // Init is not called by the test; the camera's position and the main camera below show that
    // running the slot did it.
    slot();
    ExpectNear(farm()->transform().position(), CameraMgr::LowPos);
    EXPECT_EQ(mgr().MainCamera(), farm());
}

TEST_F(CameraRig, ADestroyedManagerNoLongerListens) {
    mgr().Init();
    w.world.Destroy(rig);
    w.Frames(1, 0.016f);
    // A callback left behind would point into a destroyed object at the next scene change, so the
    // manager has to take its own off.
    EXPECT_EQ(w.world.Service<SceneChange>().OnSceneChange.Count(), 0u);
}

// --- Camera3DScale ------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    int width, height;
    const char* model;
    bool orthographic;
    float heightFactor;
    float expectedLens;  // field of view or orthographic size
    float expectedParentY;
};

class Camera3DScaleCases : public ::testing::TestWithParam<ScaleCase> {};

// Builds a parent at height 10 with a camera child that carries the scaler, runs one frame, and
// reads both the lens and the parent, because the component changes two objects.
TEST_P(Camera3DScaleCases, FitsTheLensAndTheParentHeight) {
    const ScaleCase& c = GetParam();
    testing::GameTestWorld w;
    w.world.SetScreenSize(c.width, c.height);
    // Set before the rig is built, so the component finds the device model whenever it first
    // looks.
    w.world.Service<DeviceProfile>().model = c.model;
    RegisterEffectsComponents(w.world.registry());
    nlohmann::json values = {{"type", "Camera3DScale"},
                             {"isOrthographic", c.orthographic},
                             {"designWidth", 750},
                             {"designHeight", 1334},
                             {"initFieldOfView", 40},
                             {"initOrthographicSize", 6},
                             {"heightFactor", c.heightFactor}};
    nlohmann::json rig = {
        {"name", "Rig"},
        {"position", {0, 10, 0}},
        {"children", {{{"name", "Cam"}, {"components", {{{"type", "Camera"}}, values}}}}}};
    GameObject* root = w.world.InstantiateJson(rig);
    w.Frames(1, 0.016f);
    Camera* cam = root->Find("Cam")->GetComponent<Camera>();
    // The orthographic flag decides which of the two lens values is adjusted, so only that one is
    // compared.
    float lens = c.orthographic ? cam->orthographicSize() : cam->fieldOfView();
    EXPECT_NEAR(lens, c.expectedLens, 1e-3f) << c.name;
    EXPECT_NEAR(root->transform().position().y, c.expectedParentY, 1e-3f) << c.name;
}

// Ratios of width to height: about 0.562 for the design, 0.45 for the tall phone and 0.75 for the
// tablet. A lens scales by design ratio over screen ratio, so 40 becomes about 49.98 on the phone
// and 29.99 on the tablet.
constexpr float kD = 750.f / 1334.f;
constexpr float kTall = 1080.f / 2400.f;
constexpr float kTablet = 1536.f / 2048.f;

// In perspective the parent rises by the same ratio, 10 to about 12.49; a height factor of 2
// multiplies this by 1 - (0.45 - 0.562) x 2, about 1.224, giving 15.3. An orthographic camera
// leaves the parent at 10. An iPad overrides both with 12.7, and its name may have leading blanks
// or capitals but has to begin the model text.
INSTANTIATE_TEST_SUITE_P(
    Screens, Camera3DScaleCases,
    ::testing::Values(ScaleCase{"design format keeps all", 750, 1334, "desktop", false, 0.5f, 40.f,
                                10.f},
                      ScaleCase{"tall phone widens", 1080, 2400, "desktop", false, 0.f,
                                kD * 40 / kTall, 10 * kD / kTall},
                      ScaleCase{"height factor bends the rise", 1080, 2400, "desktop", false, 2.f,
                                kD * 40 / kTall, 10 * kD / kTall*(1 - (kTall - kD) * 2)},
                      ScaleCase{"orthographic leaves the parent", 1080, 2400, "desktop", true, 2.f,
                                kD * 6 / kTall, 10.f},
                      ScaleCase{"ipad puts the parent at 12.7", 1536, 2048, "  iPad8,1", false, 0.f,
                                kD * 40 / kTablet, 12.7f},
                      ScaleCase{"ipad also for orthographic", 1536, 2048, "IPAD", true, 0.f,
                                kD * 6 / kTablet, 12.7f},
                      ScaleCase{"other tablets are no ipad", 1536, 2048, "Galaxy iPad-like", true,
                                0.f, kD * 6 / kTablet, 10.f}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in parameter names, so the
        // blanks and dots of the case names are replaced. The cast matters because isalnum is
        // undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Camera3DScale, FindsItsCameraByPathAndToleratesAMissingOne) {
    testing::GameTestWorld w;
    w.world.SetScreenSize(1080, 2400);
    GameObject* root = w.world.CreateObject("Root");
    GameObject* holder = w.world.CreateObject("Holder", root);
    GameObject* camObject = w.world.CreateObject("Lens", holder);
    Camera* cam = camObject->AddComponent<Camera>();
    auto* scale = holder->AddComponent<Camera3DScale>();
    scale->initFieldOfView = 40;
    // The path is resolved from the object holding the component, so the child is named without
    // its parent. The design size is left at its default, which the expected value shows to have
    // the 750 x 1334 ratio.
    scale->myCamera = "Lens";
    scale->Apply();
    EXPECT_NEAR(cam->fieldOfView(), kD * 40 / kTall, 1e-3f);

    // With a path that leads nowhere, Apply warns and returns without a camera to change.
    scale->myCamera = "Nowhere";
    scale->Apply();
    EXPECT_GE(w.Count(engine::LogLevel::Warning, "no camera to fit"), 1);
}

// The model has to begin with "ipad" once leading white space is skipped, in any mix of capitals.
// A text shorter than that, even an empty one, is refused.
TEST(DeviceProfile, RecognisesIpadModelsOnly) {
    EXPECT_TRUE(DeviceProfile::IsIpadModel("iPad13,4"));
    EXPECT_TRUE(DeviceProfile::IsIpadModel("\t ipad"));
    EXPECT_FALSE(DeviceProfile::IsIpadModel("iPhone14,2"));
    EXPECT_FALSE(DeviceProfile::IsIpadModel("ipa"));
    EXPECT_FALSE(DeviceProfile::IsIpadModel(""));
}

// --- IpadFit ------------------------------------------------------------------------------

TEST(IpadFit, NearSquareScreensMatchTheHeightEverywhereBelow) {
    struct Case {
        int width, height;
        float expectedMatch;
    };
    // The ratios are 0.75, 0.7 and 0.5625, so the switch from width to height lies somewhere
    // between the last two. Each case gets its own world.
    for (Case c : {Case{1536, 2048, 1.f}, Case{1400, 2000, 1.f}, Case{1080, 1920, 0.f}}) {
        testing::GameTestWorld w;
        w.world.SetScreenSize(c.width, c.height);
        GameObject* root = w.world.CreateObject("UIRoot");
        GameObject* on = w.world.CreateObject("Normal", root);
        GameObject* off = w.world.CreateObject("Hidden", root);
        // An inactive canvas must be fitted as well, or it would appear with the wrong match when
        // it is switched on later.
        off->SetActive(false);
        auto* a = on->AddComponent<engine::CanvasScaler>();
        auto* b = off->AddComponent<engine::CanvasScaler>();
        // Added last, when the scalers below it already exist; the match is checked straight away,
        // without a frame.
        root->AddComponent<IpadFit>();
        EXPECT_FLOAT_EQ(a->matchWidthOrHeight(), c.expectedMatch) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(b->matchWidthOrHeight(), c.expectedMatch) << c.width << "x" << c.height;
    }
}

TEST(IpadFit, AWindowTurnedBackToPortraitGetsTheAuthoredMatchBack) {
    testing::GameTestWorld w;
    w.world.SetScreenSize(1024, 768);
    GameObject* root = w.world.CreateObject("UIRoot");
    auto* scaler = w.world.CreateObject("Normal", root)->AddComponent<engine::CanvasScaler>();
    // An authored value other than 0 and 1 tells a true restore apart from a fixed setting for
    // narrow screens.
    scaler->SetMatchWidthOrHeight(0.25f);
    root->AddComponent<IpadFit>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 1);
    w.world.SetScreenSize(360, 800);
    w.Frames(1, 0.016f);
    // The 0.25 had been overwritten with 1, so the component must have kept it from before its
    // first change.
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.25f);
    // A second switch to a wide shape shows that restoring does not end the fitting.
    w.world.SetScreenSize(768, 1024);
    w.Frames(1, 0.016f);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 1);
}

TEST(EnumScene, NamesReadBackAndUnknownNamesAreRefused) {
    for (EnumScene s : {EnumScene::Coop, EnumScene::Hatch}) {
        // Starts as the other scene, so a parse that reports success without writing its result is
        // caught.
        EnumScene back = s == EnumScene::Coop ? EnumScene::Hatch : EnumScene::Coop;
        ASSERT_TRUE(TryParse(ToString(s), back));
        EXPECT_EQ(back, s);
    }
    EnumScene out = EnumScene::Hatch;
    EXPECT_TRUE(TryParse("coop", out));
    EXPECT_EQ(out, EnumScene::Coop);
    EXPECT_FALSE(TryParse("Barn", out));
    EXPECT_FALSE(TryParse("2", out));
    // Still the value of the last successful parse: a refused text, be it an unknown name or a
    // number, leaves the output untouched.
    EXPECT_EQ(out, EnumScene::Coop);
}

}  // namespace
}  // namespace game
