#include "game/input/InputProxy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/GameConst.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideEnums.h"
#include "game/economy/GuideMgr.h"
#include "game/effects/CameraMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggEntity.h"
#include "game/farm/Gift.h"
#include "game/farm/SceneMgr.h"
#include "game/ui/ControlWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/UiFormat.h"
#include "game/ui/UiGame.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.f / 60.f;
// The three chickens of a first start.
const Vec3 kFirst[3] = {{8.65f, 0.f, -28.35f}, {10.35f, 0.f, -27.04f}, {8.12f, 0.f, -25.21f}};
// Empty coop floor, and floor outside the fence.
const Vec3 kEmptyInCoop{11.5f, 0.f, -30.2f};
const Vec3 kOutsideCoop{5.0f, 0.f, -27.5f};

bool SameColor(const engine::Color& a, const engine::Color& b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f &&
           std::fabs(a.b - b.b) < 1e-4f && std::fabs(a.a - b.a) < 1e-4f;
}

float Horizontal(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The started game, touched through the engine's pointer as a host feeds it: a finger put on
// floor points seen by the farm camera.
class InputProxyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.Start());
        ASSERT_NE(Proxy(), nullptr);
        ASSERT_NE(ControlWindow::Instance()->input(), nullptr);
        ASSERT_EQ(Chickens(1).size(), 3u);
        // The loading window fades out over the farm first.
        game.Seconds(1.0f);
        auto& events = game.world().Service<engine::EventSystem>();
        ASSERT_EQ(events.Raycast(Screen(kFirst[0])), ControlWindow::Instance()->inputObject());
    }

    InputProxy* Proxy() { return InputProxy::InstanceOrNull(); }
    engine::Input& Finger() { return game.world().Service<engine::Input>(); }
    ChickenMgr& Farm() { return ChickenMgr::Instance(); }

    Vec2 Screen(const Vec3& floor) {
        engine::Camera* camera = CameraMgr::Instance().MainCamera();
        Vec3 s = camera->WorldToScreenPoint(floor);
        return {s.x, s.y};
    }
    void Frame() { game.world().Frame(kFrame); }
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }

    void Press(const Vec3& at) {
        Finger().PointerDown(Screen(at));
        Frame();
        finger_ = at;
    }
    // Steps one frame apart along the floor.
    void MoveTo(const Vec3& to, int steps = 10) {
        Vec3 from = finger_;
        for (int i = 1; i <= steps; ++i) {
            Finger().PointerMove(Screen(from + (to - from) * (float(i) / float(steps))));
            Frame();
        }
        finger_ = to;
    }
    void Release() {
        Finger().PointerUp(Screen(finger_));
        Frame();
    }
    void Drag(const Vec3& from, const Vec3& to) {
        Press(from);
        Hold(8);  // the chicken is up
        MoveTo(to);
        Release();
    }
    void Tap(const Vec3& at) {
        Finger().PointerDown(Screen(at));
        Finger().PointerUp(Screen(at));
        Frame();
    }

    std::vector<ChickenEntity*> Chickens(int type) {
        std::vector<ChickenEntity*> list;
        Farm().GetChickenEntity(list, 100, type);
        return list;
    }
    ChickenEntity* ChickenAt(const Vec3& pos) {
        for (ChickenEntity* c : Farm().allChickenEntityList())
            if (Horizontal(c->transform().position(), pos) < 0.05f) return c;
        return nullptr;
    }
    bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    State Step(GuideId id) { return GuideMgr::Instance().GetGuideData(id)->GuideState(); }

    platform::MemoryPreferenceStore store;
    testing::UiGame game{store};
    Vec3 finger_{0, 0, 0};
};

TEST_F(InputProxyTest, TheFirstMergeIsADragFromOneChickenOntoItsTwin) {
    game.Seconds(0.3f);
    ASSERT_EQ(Step(GuideId::Merge), State::Starting);
    engine::GameObject* hint = MainWindow::Instance()->gameObject()->Find("Root/Guide");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(Shown(hint));

    ChickenEntity* dragged = ChickenAt(kFirst[0]);
    ChickenEntity* stands = ChickenAt(kFirst[1]);
    ChickenEntity* third = ChickenAt(kFirst[2]);
    ASSERT_TRUE(dragged && stands && third);

    Press(kFirst[0]);
    Hold(8);
    EXPECT_EQ(Proxy()->target(), dragged);
    EXPECT_NEAR(dragged->transform().position().y, InputProxy::kLiftHeight, 1e-4f);
    EXPECT_EQ(dragged->ChickenState(), EnumChickenState::Merge);
    // The twin nearest to it is the one the arrow will point at; both twins show their circle.
    const float d1 = Horizontal(kFirst[0], kFirst[1]), d2 = Horizontal(kFirst[0], kFirst[2]);
    EXPECT_EQ(Proxy()->canMerge(), d1 < d2 ? stands : third);
    EXPECT_TRUE(Shown(stands->selectCircle()));
    EXPECT_TRUE(Shown(third->selectCircle()));
    EXPECT_FALSE(Shown(dragged->selectCircle()));
    EXPECT_TRUE(Shown(Proxy()->goSelect()));
    EXPECT_TRUE(SameColor(Proxy()->selectColor(), GameConst::ColorCyan()));

    MoveTo(kFirst[1]);
    // Over its twin: yellow, larger, and the twin's own circle gives way to the marker.
    EXPECT_TRUE(Proxy()->isDrag());
    EXPECT_TRUE(SameColor(Proxy()->selectColor(), GameConst::ColorYellow()));
    EXPECT_NEAR(Proxy()->goSelect()->transform().localScale().x, 1.5f, 1e-5f);
    EXPECT_EQ(Proxy()->lastToMerge(), stands);
    EXPECT_FALSE(Shown(stands->selectCircle()));
    Release();
    EXPECT_EQ(Proxy()->target(), nullptr);
    EXPECT_FALSE(Shown(Proxy()->goSelect()));
    EXPECT_FALSE(Shown(third->selectCircle()));

    Hold(10);
    ASSERT_EQ(Chickens(2).size(), 1u);
    EXPECT_EQ(Chickens(1).size(), 1u);
    EXPECT_LT(Horizontal(Chickens(2)[0]->transform().position(), kFirst[1]), 1e-3f);
    EXPECT_EQ(Chickens(1)[0], third);
    EXPECT_EQ(Farm().HighestType().Value(), 2);
    EXPECT_EQ(Step(GuideId::Merge), State::Completed);
    EXPECT_FALSE(Shown(hint));
}

TEST_F(InputProxyTest, TheMarkerTellsWhatLiesUnderTheFinger) {
    const Vec3 typeTwo{10.8f, 0.f, -29.6f};
    ASSERT_NE(Farm().CreateChicken(2, typeTwo, {0, 0, 0}), nullptr);
    struct Case {
        const char* over;
        Vec3 at;
        engine::Color color;
        float scale;
    } cases[] = {
        {"its twin", kFirst[1], GameConst::ColorYellow(), 1.5f},
        {"another type", typeTwo, GameConst::ColorRed(), 1.f},
        {"empty floor", kEmptyInCoop, GameConst::ColorCyan(), 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        Press(kFirst[0]);
        Hold(8);
        MoveTo(c.at);
        EXPECT_TRUE(SameColor(Proxy()->selectColor(), c.color));
        EXPECT_NEAR(Proxy()->goSelect()->transform().localScale().x, c.scale, 1e-5f);
        // Let go far from everything so the next case starts from the same farm.
        MoveTo(kOutsideCoop);
        Release();
        Hold(10);
        ASSERT_NE(ChickenAt(kFirst[0]), nullptr);
    }
    EXPECT_EQ(Farm().allChickenEntityList().size(), 4u);
}

// A player (or the balance bot) asks before pressing: the answer must be the chicken the press
// then lifts, also where the camera sees one chicken in front of another's floor point.
TEST_F(InputProxyTest, ChickenToLiftNamesTheChickenAPressLifts) {
    // Of a type already reached, so no new-chicken window covers the farm.
    ASSERT_NE(Farm().CreateChicken(1, kFirst[0] + Vec3(0.f, 0.f, -0.5f), {0, 0, 0}), nullptr);
    EXPECT_EQ(Proxy()->ChickenToLift(Screen(kEmptyInCoop)), nullptr);
    EXPECT_EQ(Proxy()->ChickenToLift(Screen(kFirst[2])), ChickenAt(kFirst[2]));
    for (float dz : {0.f, -0.2f, -0.35f, -0.5f, -0.7f, 0.3f}) {
        SCOPED_TRACE(dz);
        const Vec3 at = kFirst[0] + Vec3(0.f, 0.f, dz);
        ChickenEntity* named = Proxy()->ChickenToLift(Screen(at));
        Press(at);
        EXPECT_EQ(Proxy()->target(), named);
        // Let go outside the fence (no merge, no new-chicken window): it goes back.
        MoveTo(kOutsideCoop);
        Release();
        Hold(30);
    }
}

TEST_F(InputProxyTest, TheChickenKeepsItsGripInsteadOfJumpingUnderTheFinger) {
    ChickenEntity* dragged = ChickenAt(kFirst[0]);
    const Vec3 grip{0.25f, 0.f, 0.1f}, moved{1.0f, 0.f, 0.5f};
    Press(kFirst[0] + grip);
    ASSERT_EQ(Proxy()->target(), dragged);
    Hold(8);
    MoveTo(kFirst[0] + grip + moved);
    const Vec3 at = dragged->transform().position();
    EXPECT_LT(Horizontal(at, kFirst[0] + moved), 0.02f);
    EXPECT_NEAR(at.y, InputProxy::kLiftHeight, 1e-4f);
    // The marker lies flat on the floor under it.
    const Vec3 marker = Proxy()->goSelect()->transform().position();
    EXPECT_LT(Horizontal(marker, at), 1e-4f);
    EXPECT_NEAR(marker.y, 0.02f, 1e-5f);
    Release();
}

TEST_F(InputProxyTest, TheArrowGrowsWithTheDistanceToTheNearestTwin) {
    ChickenEntity* dragged = ChickenAt(kFirst[0]);
    Press(kFirst[0]);
    Hold(8);
    ChickenEntity* twin = Proxy()->canMerge();
    ASSERT_NE(twin, nullptr);
    const Vec3 t = twin->transform().position();
    // Lifted 0.7 above the floor: squared distance = horizontal^2 + 0.49, over 2.25.
    struct Case {
        float horizontal;
        bool shown;
        float scale;
    } cases[] = {{0.3f, false, 0}, {0.6f, true, (0.36f + 0.49f) / 2.25f}, {2.5f, true, 1.f}};
    const Vec3 away = glm::normalize(kFirst[0] - t);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal);
        // Where the chicken stands follows the finger, grip kept, so aim the finger there.
        MoveTo(t + away * c.horizontal, 4);
        const Vec3 at = dragged->transform().position();
        ASSERT_NEAR(Horizontal(at, t), c.horizontal, 0.02f);
        EXPECT_EQ(Shown(Proxy()->goArrow()), c.shown);
        if (!c.shown) continue;
        engine::Transform& arrow = Proxy()->goArrow()->transform();
        EXPECT_NEAR(arrow.localScale().x, c.scale, 0.03f);
        EXPECT_NEAR(arrow.position().x, (at.x + t.x) / 2, 1e-3f);
        EXPECT_NEAR(arrow.position().y, 0.1f, 1e-4f);
        // It points from the lifted chicken towards its twin.
        Vec3 forward = arrow.rotation() * Vec3(0, 0, 1);
        Vec3 toTwin = glm::normalize(Vec3(t.x - at.x, 0, t.z - at.z));
        EXPECT_GT(glm::dot(forward, toTwin), 0.999f);
    }
    Release();
    EXPECT_FALSE(Shown(Proxy()->goArrow()));
}

TEST_F(InputProxyTest, DropsThatCannotMergeOrLandOutsideTheCoopSendTheChickenBack) {
    const Vec3 typeTwo{10.8f, 0.f, -29.6f};
    ASSERT_NE(Farm().CreateChicken(2, typeTwo, {0, 0, 0}), nullptr);
    struct Case {
        const char* drop;
        Vec3 at;
    } cases[] = {{"on a chicken of another type", typeTwo}, {"outside the coop", kOutsideCoop}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        ChickenEntity* dragged = ChickenAt(kFirst[0]);
        ASSERT_NE(dragged, nullptr);
        const float yaw = dragged->transform().eulerAngles().y;
        Drag(kFirst[0], c.at);
        Hold(10);
        EXPECT_EQ(ChickenAt(kFirst[0]), dragged);
        EXPECT_NEAR(dragged->transform().position().y, 0.f, 1e-5f);
        EXPECT_NEAR(dragged->transform().eulerAngles().y, yaw, 1e-2f);
        EXPECT_EQ(dragged->ChickenState(), EnumChickenState::Idle);
        EXPECT_EQ(Chickens(1).size(), 3u);
        EXPECT_EQ(Chickens(2).size(), 1u);
    }
}

TEST_F(InputProxyTest, TwoChickensOfTheLastTypeRefuseLikeAnyOtherPair) {
    const Vec3 top{10.8f, 0.f, -29.6f}, other{7.5f, 0.f, -30.4f};
    ChickenEntity* standing = Farm().CreateChicken(ChickenMgr::MaxType, top, {0, 0, 0});
    ChickenEntity* dragged = Farm().CreateChicken(ChickenMgr::MaxType, other, {0, 0, 0});
    ASSERT_NE(standing, nullptr);
    ASSERT_NE(dragged, nullptr);
    Hold(2);
    // The top reached shows as such, not as a type 21 to come.
    engine::GameObject* next =
        MainWindow::Instance()->gameObject()->Find("Root/Top/FillChicken/FillBg/Text (2)");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetComponent<engine::Text>()->text(), "MAX");

    Press(other);
    Hold(8);
    ASSERT_EQ(Proxy()->target(), dragged);
    // Nothing promises a merge: no arrow, no lit partner, and a red marker over it.
    EXPECT_EQ(Proxy()->canMerge(), nullptr);
    MoveTo(top);
    EXPECT_FALSE(Shown(Proxy()->goArrow()));
    EXPECT_FALSE(Shown(standing->selectCircle()));
    EXPECT_TRUE(SameColor(Proxy()->selectColor(), GameConst::ColorRed()));
    Release();
    Hold(10);
    EXPECT_EQ(ChickenAt(other), dragged);  // sent back, as any refused drop
    EXPECT_EQ(Chickens(ChickenMgr::MaxType).size(), 2u);
}

TEST_F(InputProxyTest, ADropTouchingATwinAndAnotherTypeMergesWithTheTwin) {
    // The finger lands between a twin and a chicken of another type, touching both; the twin
    // wins whichever of the two the sweep meets first.
    const Vec3 left{10.75f, 0.f, -29.9f}, right{11.45f, 0.f, -29.9f}, between{11.1f, 0.f, -29.9f};
    const Vec3 start{7.5f, 0.f, -30.4f};
    struct Case {
        const char* layout;
        Vec3 twin, other;
    } cases[] = {{"twin on the left", left, right}, {"twin on the right", right, left}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        for (ChickenEntity* e : std::vector<ChickenEntity*>(Farm().allChickenEntityList()))
            if (e->Type() > 1) e->Clear();
        ASSERT_NE(Farm().CreateChicken(3, c.twin, {0, 0, 0}), nullptr);
        ASSERT_NE(Farm().CreateChicken(5, c.other, {0, 0, 0}), nullptr);
        ASSERT_NE(Farm().CreateChicken(3, start, {0, 0, 0}), nullptr);
        Drag(start, between);
        Hold(10);
        EXPECT_TRUE(Chickens(3).empty());
        ASSERT_EQ(Chickens(4).size(), 1u);
        // Made where the twin stood (the two neighbours nudge each other a little).
        const Vec3 made = Chickens(4)[0]->transform().position();
        EXPECT_LT(Horizontal(made, c.twin), 0.1f);
        EXPECT_EQ(Chickens(5).size(), 1u);
    }
}

TEST_F(InputProxyTest, ADropOnEmptyCoopFloorPutsTheChickenDownThere) {
    ChickenEntity* dragged = ChickenAt(kFirst[0]);
    Drag(kFirst[0], kEmptyInCoop);
    Hold(10);
    const Vec3 at = dragged->transform().position();
    EXPECT_LT(Horizontal(at, kEmptyInCoop), 0.02f);
    EXPECT_NEAR(at.y, 0.f, 1e-5f);
    EXPECT_EQ(Chickens(1).size(), 3u);
    // Put down inside the coop, it can be lifted again from there.
    Press(at);
    EXPECT_EQ(Proxy()->target(), dragged);
    Release();
}

TEST_F(InputProxyTest, TheTrashBuysChickensFromLevelTwoOnly) {
    SceneMgr& scene = SceneMgr::Instance();
    ASSERT_NE(scene.trash(), nullptr);
    const Vec3 bin = scene.trash()->transform().position();
    const double price = 0.5 * Farm().GetChickenData(1)->RefData().HatchCost;
    auto& coin = GameMgr::Instance().Coin();

    // Level 1: the bin is away, and it lies outside the coop, so the chicken goes back.
    EXPECT_FALSE(Shown(scene.trash()));
    double before = coin.Value();
    Drag(kFirst[0], {bin.x, 0, bin.z});
    Hold(10);
    EXPECT_NE(ChickenAt(kFirst[0]), nullptr);
    EXPECT_EQ(Chickens(1).size(), 3u);
    EXPECT_DOUBLE_EQ(coin.Value(), before);

    GameMgr::Instance().Level().SetValue(2);
    EXPECT_TRUE(Shown(scene.trash()));
    before = coin.Value();
    Drag(kFirst[0], {bin.x + 0.3f, 0, bin.z - 0.3f});
    Hold(10);
    EXPECT_EQ(ChickenAt(kFirst[0]), nullptr);
    EXPECT_EQ(Chickens(1).size(), 2u);
    EXPECT_DOUBLE_EQ(coin.Value(), before + price);
}

TEST_F(InputProxyTest, SlidingOverEggsCollectsThemWithTheTrailUnderTheFinger) {
    // A row of eggs across empty coop floor, away from the chickens.
    std::vector<EggEntity*> eggs;
    for (int i = 0; i < 4; ++i)
        eggs.push_back(Farm().CreateCoopEgg(1, 10.0, {9.0f + 0.9f * i, 0.f, -30.3f}, {0, 0, 0}));
    for (EggEntity* egg : eggs) ASSERT_NE(egg, nullptr);
    const size_t lying = Farm().CoopEggList().size();
    const double exp = GameMgr::Instance().Exp().Value();
    const int level = GameMgr::Instance().Level().Value();
    const double collected = EggEntity::CollectEggCount().Value();

    // The press alone takes the egg under the finger.
    Press({9.0f, 0, -30.3f});
    EXPECT_EQ(Farm().CoopEggList().size(), lying - 1);
    engine::GameObject* trail = Proxy()->tranTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(Shown(trail));
    EXPECT_EQ(Proxy()->target(), nullptr);

    MoveTo({11.7f, 0, -30.3f});
    EXPECT_EQ(Farm().CoopEggList().size(), lying - 4);
    // The trail sits under the finger, in canvas units from the canvas centre.
    auto* canvasRect = UIRootTwoD::Instance()->normalCanvas()->rectTransform();
    Vec2 expect = ui::WorldPositionToUiPosition(*canvasRect, Screen({11.7f, 0, -30.3f}));
    Vec2 at = trail->GetComponent<engine::RectTransform>()->anchoredPosition();
    EXPECT_NEAR(at.x, expect.x, 0.01f);
    EXPECT_NEAR(at.y, expect.y, 0.01f);
    Release();
    EXPECT_FALSE(Shown(trail));

    EXPECT_DOUBLE_EQ(EggEntity::CollectEggCount().Value(), collected + 4);
    // Four type-1 eggs at record level 0 give 5 experience each (a level-up may spend some).
    if (GameMgr::Instance().Level().Value() == level)
        EXPECT_NEAR(GameMgr::Instance().Exp().Value(), exp + 20, 1e-9);
    else
        EXPECT_GT(GameMgr::Instance().Level().Value(), level);
    Hold(40);  // into the open box
    EXPECT_GE(Farm().GetAllBoxValue(), 40.0);
}

TEST_F(InputProxyTest, TappingAGiftOpensItWhereItLies) {
    Farm().CreateFreeChickenBox();
    ASSERT_EQ(Farm().giftList().size(), 1u);
    Gift* gift = Farm().giftList()[0];
    const int type = gift->Type;
    // A falling gift cannot be tapped yet.
    Hold(2);
    const Vec3 pos = gift->transform().position();
    Tap({pos.x, 0, pos.z});
    EXPECT_EQ(Farm().giftList().size(), 1u);

    Hold(60);
    ASSERT_TRUE(gift->Landed());
    const size_t before = Chickens(type).size();
    Tap(gift->transform().position());
    EXPECT_TRUE(Farm().giftList().empty());
    ASSERT_EQ(Chickens(type).size(), before + 1);
    EXPECT_LT(Horizontal(Chickens(type).back()->transform().position(), pos), 1e-3f);
}

TEST_F(InputProxyTest, LeavingTheFarmMidDragSendsTheChickenBack) {
    ChickenEntity* dragged = ChickenAt(kFirst[0]);
    Press(kFirst[0]);
    Hold(8);
    MoveTo(kEmptyInCoop);
    SceneMgr::Instance().ChangeScene(EnumScene::Hatch);
    EXPECT_FALSE(Shown(ControlWindow::Instance()->inputObject()));
    EXPECT_EQ(ChickenAt(kFirst[0]), dragged);
    EXPECT_NEAR(dragged->transform().position().y, 0.f, 1e-5f);
    EXPECT_EQ(dragged->ChickenState(), EnumChickenState::Idle);
    EXPECT_FALSE(Shown(Proxy()->goSelect()));
    Release();

    SceneMgr::Instance().ChangeScene(EnumScene::Coop);
    EXPECT_TRUE(Shown(ControlWindow::Instance()->inputObject()));
    Press(kFirst[0]);
    EXPECT_EQ(Proxy()->target(), dragged);
    Release();
}

}  // namespace
}  // namespace game
