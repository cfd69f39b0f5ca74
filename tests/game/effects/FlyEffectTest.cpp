/*
 * Starts the game with its UI, sends icons flying either through BezierUiFlyProxy or through the
 * top bar, and checks their number, timing, path and landing as game time advances. Flying reads
 * the active clones from the system canvas in child order, which is how the timing test picks the
 * icon that leaves last. SetUp looks up the coin icon that serves as the target, so it must start
 * the game first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectPool.h"
#include "game/economy/GameMgr.h"
#include "game/effects/BezierObj.h"
#include "game/effects/BezierUiFlyProxy.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/UiGame.h"

namespace game {
namespace {

class FlyEffectTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use target without
    // checking it.
    void SetUp() override {
        ASSERT_TRUE(game.Start());
        target = TopDataWindow::Instance()->gameObject()->Find("Root/up/BG/Coin/imgIcon");
        ASSERT_NE(target, nullptr);
        game.Frames(2);
    }
    // The icons flying now, in the order they were sent.
    std::vector<BezierObj*> Flying(const std::string& name = "FlyCash(Clone)") {
        std::vector<BezierObj*> out;
        engine::GameObject* canvas = UIRootTwoD::Instance()->systemCanvas()->gameObject();
        for (engine::GameObject* c : canvas->children())
            if (c->name() == name && c->activeSelf()) out.push_back(c->GetComponent<BezierObj>());
        return out;
    }
    // The picture is the icon's first child. An icon can therefore be active, and counted by
    // Flying, while its picture is still hidden.
    static bool ImageShown(BezierObj* o) { return o->gameObject()->GetChild(0)->activeSelf(); }

    platform::MemoryPreferenceStore store;
    testing::UiGame game{store};
    engine::GameObject* target = nullptr;
    const engine::Vec3 start{375, 300, 0};
};

TEST_F(FlyEffectTest, AtMostFifteenAndAtLeastOneIconFly) {
    BezierUiFlyProxy cash("UI", "FlyCash", target);
    cash.ShowFly(start, 100);
    EXPECT_EQ(Flying().size(), 15u);
    game.Seconds(3);
    EXPECT_TRUE(Flying().empty());
    cash.ShowFly(start, 0);
    EXPECT_EQ(Flying().size(), 1u);
    // A lone icon has no wait and flies for one second, so 1.2 s is enough. A pool of 15, not 16,
    // shows that the second call reused an icon.
    game.Seconds(1.2f);
    // They went back to the pool and are handed out again.
    EXPECT_EQ(ObjectPool::Instance().PooledCount("FlyCash(Clone)"), 15u);
}

TEST_F(FlyEffectTest, IconsLeaveATenthOfASecondApartAndLandOnTheTarget) {
    BezierUiFlyProxy cash("UI", "FlyCash", target);
    cash.ShowFly(start, 15);
    std::vector<BezierObj*> icons = Flying();
    ASSERT_EQ(icons.size(), 15u);
    BezierObj* last = icons.back();
    const engine::Vec3 goal = target->transform().position();
    EXPECT_EQ(last->PointAt(0), start);
    EXPECT_LT(glm::distance(last->PointAt(1), goal), 1e-3f);
    // The last one waits 1.4 s, hidden at the start, then flies for one second.
    game.Seconds(1.35f);
    // Fourteen gaps of 0.1 s make up the last icon's wait, so at 1.35 s its picture is still off.
    EXPECT_FALSE(ImageShown(last));
    // Still placed on its curve, here just behind the start.
    EXPECT_LT(glm::distance(last->transform().position(), start),
              0.06f * glm::distance(start, goal));
    game.Seconds(0.1f);
    EXPECT_TRUE(ImageShown(last));
    game.Seconds(0.85f);  // 2.3 s in: nearly there
    ASSERT_TRUE(last->gameObject()->activeSelf());
    EXPECT_LT(glm::distance(last->transform().position(), goal), 0.1f * glm::distance(start, goal));
    // This brings the time to 2.45 s, just past the landing at 1.4 + 1 = 2.4 s, after which the
    // icon is switched off.
    game.Seconds(0.15f);
    EXPECT_FALSE(last->gameObject()->activeSelf());
}

TEST_F(FlyEffectTest, EachIconBendsItsOwnWaySidewaysByTheCanvasScale) {
    BezierUiFlyProxy cash("UI", "FlyCash", target);
    cash.ShowFly(start, 15);
    float scale = UIRootTwoD::Instance()->systemCanvas()->scaleFactor();
    int left = 0, right = 0;
    for (BezierObj* o : Flying()) {
        // At the halfway point a cubic weighs its four points 1/8, 3/8, 3/8 and 1/8. Without a
        // bend the icon would be at the middle of the straight line, and the two inner weights add
        // up to the 0.75 used below.
        engine::Vec3 straight = (o->startPos() + o->finalPos()) * 0.5f;
        // Halfway, a cubic with both inner points pushed sideways by b is pushed by 0.75 b.
        EXPECT_NEAR(o->PointAt(0.5f).x - straight.x,
                    0.75f * o->randomOffset() * BezierObj::kBendUnits * scale, 1e-2f);
        (o->randomOffset() < 0 ? left : right)++;
    }
    // The sign of the offset decides the side, and one wave of fifteen must use both.
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(FlyEffectTest, TheTopBarsPayoutsFlyIntoTheirCountersAndAreCreditedAtOnce) {
    TopDataWindow* top = TopDataWindow::Instance();
    GameMgr& wallet = GameMgr::Instance();
    const double coins = wallet.Coin().Value();
    top->AddCoinReward(500);
    top->AddDiamondReward(30);
    EXPECT_EQ(Flying().size(), 10u);  // whatever the amount
    EXPECT_EQ(Flying("FlyDiamond(Clone)").size(), 15u);
    const engine::Vec3 coinIcon = target->transform().position();
    for (BezierObj* o : Flying()) EXPECT_EQ(o->finalPos(), coinIcon);
    // No time has passed since the calls, so the money cannot depend on an icon landing.
    EXPECT_DOUBLE_EQ(wallet.Coin().Value(), coins + 500);
    EXPECT_EQ(wallet.Diamond().Value(), 30);
    // By now the first coin icon has landed, and the balance must not have been credited a second
    // time.
    game.Seconds(1.1f);
    EXPECT_DOUBLE_EQ(wallet.Coin().Value(), coins + 500);
}

}  // namespace
}  // namespace game
