/*
 * Covers the farm scene around the chickens: the truck that collects egg boxes, the bin that buys
 * chickens back, the flashing building outlines and the scene change event. A truck trip runs from
 * countdown to dispatch, drive in, unloading and departure, and isCome is true while the countdown
 * runs and false while the truck is in. Tests either wait for the countdown or call Transport to
 * start a trip at once, then advance frames, since payment and movement happen over time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/MeshRenderer.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleEffect.h"
#include "engine/ui/Graphic.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/SceneMgr.h"
#include "game/farm/TransportTestFarm.h"
#include "game/refdata/RefDataMgr.h"

namespace game {
namespace {

using testing::TransportFarmTest;

class SceneMgrTest : public TransportFarmTest {
  protected:
    SceneMgr& scene() { return SceneMgr::Instance(); }
    // Packs one box per value, each holding one egg of that value.
    void PackBoxes(const std::vector<double>& values) {
        for (double value : values) {
            EggEntity* egg = Egg({9, 0, -28}, 1, value);
            egg->Collect(false);
            chickens().curEggBox()->AddEgg(egg);
            chickens().PackCurEggBox();
        }
    }
    int VisibleSlots() {
        int n = 0;
        // Counts the truck's box slots whose objects are active, which is how loaded boxes are
        // shown.
        for (const auto& slot : scene().boxList()) n += slot->activeSelf() ? 1 : 0;
        return n;
    }
    // Seconds of frames until the countdown has dispatched the truck.
    float TimeToDispatch() {
        float t = 0;
        // The 60 second limit keeps a countdown that never ends from hanging the test; the
        // returned time then fails the comparison.
        while (scene().isCome() && t < 60) {
            world().Frame(0.05f);
            t += 0.05f;
        }
        return t;
    }
    // From the dispatch to the truck's departure (the countdown running again).
    bool FinishTrip() {
        // Call this once the truck has been dispatched; during a countdown isCome is already true
        // and the wait would end immediately. The result is false if the truck has not left within
        // 20 seconds.
        return RunUntil([&] { return scene().isCome(); }, 20.f);
    }
};

TEST_F(SceneMgrTest, TheTruckIsDispatchedEveryFifteenSecondsOrSoonerWithResearch) {
    struct Case {
        int truckLevel;  // 0.05 per level above 1
        float seconds;
    };
    // Research divides the wait: level 11 is 10 levels above 1, giving 1 + 10 * 0.05 = 1.5, and 15
    // / 1.5 = 10 seconds.
    for (const Case& c : {Case{1, 15.f}, Case{11, 10.f}}) {
        SCOPED_TRACE("truck research level " + std::to_string(c.truckLevel));
        // Stored before Start so that the run begins with this research level.
        store.SetInt("ResearchData_Item4", c.truckLevel);
        Start();
        EXPECT_TRUE(scene().isCome());
        RunFor(c.seconds / 2);
        auto* fill =
            world().Find("SceneMgr/carFillUI/Canvas/fillBg/fill")->GetComponent<engine::Image>();
        EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
        // Half the wait has already passed, so it is added back. The tolerance of 0.06 leaves room
        // for one 0.05 second frame of overshoot.
        EXPECT_NEAR(TimeToDispatch() + c.seconds / 2, c.seconds, 0.06f);
        EXPECT_EQ(scene().carTimer(), 0.f);
        // The drive in takes 5 s at an even pace.
        EXPECT_FLOAT_EQ(scene().CarX(), SceneMgr::CarMaxX);
        RunFor(2.5f);
        EXPECT_NEAR(scene().CarX(), (SceneMgr::CarMaxX + SceneMgr::CarMinX) / 2, 0.1f);
        EXPECT_FALSE(scene().isCome()) << "the countdown waits while the truck is in";
        EXPECT_EQ(scene().carTimer(), 0.f);
        // An empty pile still brings the truck in; it leaves half a second after arriving.
        RunFor(2.5f);
        EXPECT_FLOAT_EQ(scene().CarX(), SceneMgr::CarMinX);
        // Brackets the half second stop: at 0.45 s the truck is still in, and at 0.55 s it has
        // left.
        RunFor(0.45f);
        EXPECT_FALSE(scene().isCome());
        RunFor(0.1f);
        EXPECT_TRUE(scene().isCome());
        // Driving out takes 5 seconds as well, and the next countdown is already running
        // meanwhile.
        RunFor(5.f);
        EXPECT_NEAR(scene().CarX(), SceneMgr::CarMaxX, 0.01f);
        End();
    }
}

TEST_F(SceneMgrTest, NineBoxesAreSoldPerTripAndTheRestAreLost) {
    Start();
    SetCoins(0);
    std::vector<double> values;
    for (int i = 1; i <= 11; ++i) values.push_back(10.0 * i);
    PackBoxes(values);
    ASSERT_EQ(chickens().eggBoxList().size(), 11u);

    scene().Transport();
    EXPECT_EQ(VisibleSlots(), 0);
    RunFor(5.3f);  // drive in, then the unloading starts
    // The pile is emptied as soon as unloading starts, before any coins arrive, so the pile and
    // the balance do not change in the same step.
    EXPECT_TRUE(chickens().eggBoxList().empty());
    EXPECT_EQ(Coins(), 0.0) << "paid as each box lands";
    ASSERT_TRUE(FinishTrip());
    // The first nine boxes packed pay 10 + 20 + ... + 90 = 450. The last two, worth 100 and 110,
    // are gone from the pile and bring nothing.
    EXPECT_DOUBLE_EQ(Coins(), 10.0 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9));
    EXPECT_EQ(scene().boxCount(), 9);
    EXPECT_EQ(VisibleSlots(), 9) << "the loaded boxes ride along";
    EXPECT_EQ(chickens().GetAllBoxValue(), 0.0);

    // Nothing more is paid later, and the next arrival clears the truck.
    RunFor(5.f);
    EXPECT_DOUBLE_EQ(Coins(), 450.0);
    scene().Transport();
    EXPECT_EQ(VisibleSlots(), 0);
}

TEST_F(SceneMgrTest, DroppedEggValueWaitsForATripThatCarriesABox) {
    Start();
    SetCoins(0);
    chickens().SetBeyondMaxEggValue(500);
    scene().Transport();
    ASSERT_TRUE(FinishTrip());
    RunFor(2.f);
    EXPECT_EQ(Coins(), 0.0);
    // A trip without boxes neither pays the 500 nor clears it, so the value is kept for a later
    // truck.
    EXPECT_EQ(chickens().beyondMaxEggValue(), 500.0);

    PackBoxes({10});
    scene().Transport();
    ASSERT_TRUE(FinishTrip());
    // One box worth 10 releases the stored 500 too, and the store goes back to zero so that it
    // cannot be paid twice.
    EXPECT_DOUBLE_EQ(Coins(), 510.0);
    EXPECT_EQ(chickens().beyondMaxEggValue(), 0.0);
}

TEST_F(SceneMgrTest, ATruckWithTooFewSlotsIsReportedAndStillPaysForEveryBox) {
    Start(false, 5);
    EXPECT_TRUE(run().test().Logged("box slots"));
    SetCoins(0);
    PackBoxes({1, 2, 3, 4, 5, 6, 7});
    scene().Transport();
    ASSERT_TRUE(FinishTrip());
    // Payment does not depend on the slots: seven boxes pay 1 + 2 + ... + 7 = 28, though just five
    // can be shown on the truck.
    EXPECT_DOUBLE_EQ(Coins(), 28.0);
    EXPECT_EQ(VisibleSlots(), 5);
}

TEST_F(SceneMgrTest, TheBinTakesChickensDroppedCloseToItFromLevelTwo) {
    Start();
    engine::GameObject* bin = world().Find("SceneMgr/Trash");
    ASSERT_NE(bin, nullptr);
    const engine::Vec3 at = bin->transform().position();
    struct Case {
        int level;
        float dx, dy, dz;
        bool takes;
    };
    // The reach is a rectangle, checked per axis, not a radius: the corner at (0.95, 0.85) is
    // about 1.27 away and accepted, while 1.05 along x alone is refused. The x limit lies between
    // 0.95 and 1.05, the z limit between 0.85 and 0.95. Height is ignored, as the case 5 units up
    // shows, and at level 1 even the exact centre is refused because the bin is inactive.
    for (const Case& c :
         {Case{2, 0.95f, 0, 0.85f, true}, Case{2, -0.95f, 0, -0.85f, true},
          Case{2, 0.2f, 5.f, 0.1f, true}, Case{2, 1.05f, 0, 0, false}, Case{2, 0, 0, 0.95f, false},
          Case{1, 0.95f, 0, 0.85f, false}, Case{1, 0, 0, 0, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.dx) + ", " +
                     std::to_string(c.dz));
        SetLevel(c.level);
        EXPECT_EQ(bin->activeSelf(), c.level > 1);
        EXPECT_EQ(scene().IsDeletePos(at + engine::Vec3(c.dx, c.dy, c.dz)), c.takes);
    }
}

TEST_F(SceneMgrTest, SellingAChickenPaysHalfItsHatchCost) {
    Start();
    SetLevel(2);
    SetCoins(100);
    ChickenEntity* chicken = chickens().CreateChicken(3, {9, 0, -28}, {0, 0, 0});
    ASSERT_NE(chicken, nullptr);
    auto* fx =
        world().Find("SceneMgr/Trash/FX_Delect/getcash")->GetComponent<engine::ParticleEffect>();
    EXPECT_FALSE(fx->isPlaying());

    // A single call pays the coins, takes the chicken off the farm and starts the effect.
    scene().Delete(chicken);
    const double hatchCost = world().Service<RefDataMgr>().GetChicken(3)->HatchCost;
    EXPECT_DOUBLE_EQ(Coins(), 100 + 0.5 * hatchCost);
    EXPECT_TRUE(chickens().allChickenEntityList().empty());
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(SceneMgrTest, TheBinAppearsOnlyWhileItIsActive) {
    Start();
    auto* animator = world().Find("SceneMgr/Trash")->GetComponent<engine::Animator>();
    SetLevel(2);
    scene().ShowDelete(true);
    EXPECT_EQ(animator->currentStateName(), "TrashAppear");
    scene().ShowDelete(false);
    EXPECT_EQ(animator->currentStateName(), "TrashDisappear");
    // Hidden at level 1 the bin keeps its state and is not asked to appear.
    SetLevel(1);
    // A request made while the bin is inactive is dropped, not saved up: raising the level
    // afterwards must not make the bin appear.
    scene().ShowDelete(true);
    SetLevel(2);
    EXPECT_EQ(animator->currentStateName(), "TrashDisappear");
}

TEST_F(SceneMgrTest, OneBuildingFlashesAtATime) {
    Start();
    auto outline = [&](const char* path) {
        return world()
            .Find(std::string("SceneMgr/building/") + path)
            ->GetComponent<engine::Outline>();
    };
    engine::Outline* fence = outline("FarmBuild/farmGround/fence-start");
    engine::Outline* house = outline("building02/farm-house");
    ASSERT_TRUE(fence && house);
    EXPECT_FALSE(fence->enabled());
    EXPECT_FALSE(house->enabled());

    scene().ShowChicken();
    EXPECT_TRUE(fence->enabled());
    RunFor(0.2f);
    // One pass moves the shift from 0 to 1 in 0.4 s and the next runs back, so 0.2 s gives 0.5,
    // 0.4 s gives 1 and 0.6 s gives 0.5 again.
    EXPECT_NEAR(fence->dilationShift, 0.5f, 0.05f);
    RunFor(0.2f);
    EXPECT_NEAR(fence->dilationShift, 1.0f, 0.05f);
    RunFor(0.2f);
    EXPECT_NEAR(fence->dilationShift, 0.5f, 0.05f) << "yoyo";

    scene().ShowCoop();
    EXPECT_FALSE(fence->enabled()) << "stopped at once";
    EXPECT_TRUE(house->enabled());
    EXPECT_EQ(house->dilationShift, 0.f);
    // Ten passes of 0.4 s, then it goes out.
    RunFor(3.9f);
    // Ten passes last 4.0 s, so the outline is still lit at 3.9 s and out at 4.1 s.
    EXPECT_TRUE(house->enabled());
    RunFor(0.2f);
    EXPECT_FALSE(house->enabled());
    EXPECT_FALSE(fence->enabled());
}

TEST_F(SceneMgrTest, OnlyADifferentSceneIsAnnounced) {
    Start();
    std::vector<EnumScene> heard;
    // The event is reached through the class and not through this test's objects, and the callback
    // holds a reference to the local vector. It has to be removed under the same token before the
    // test returns, or a later announcement would write to a dead vector.
    SceneMgr::OnSceneChange().Add(engine::CallbackId::Token(this),
                                  [&](EnumScene s) { heard.push_back(s); });
    EXPECT_EQ(scene().CurScene(), EnumScene::Coop);
    scene().ChangeScene(EnumScene::Coop);
    EXPECT_TRUE(heard.empty());
    scene().ChangeScene(EnumScene::Hatch);
    scene().ChangeScene(EnumScene::Hatch);
    // Two requests for Hatch give one announcement, since the second finds that scene already
    // current.
    EXPECT_EQ(heard, std::vector<EnumScene>{EnumScene::Hatch});
    EXPECT_EQ(scene().CurScene(), EnumScene::Hatch);
    // The setter itself always announces.
    scene().SetCurScene(EnumScene::Hatch);
    EXPECT_EQ(heard.size(), 2u);
    SceneMgr::OnSceneChange().Remove(engine::CallbackId::Token(this));
}

}  // namespace
}  // namespace game
