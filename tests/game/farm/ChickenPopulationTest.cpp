/*
 * Follows the chicken population from the first start through restarts, merging, hatching and
 * gifts, together with the capacity, spawn spots and progress that depend on it. Tests add
 * chickens through the manager, so its type and capacity limits apply to them as well. Hatchlings,
 * falling gifts and the guide's delayed start advance with frames, so a test calls Step or Run
 * before it looks at their results. Stored values must be prepared before Start, and message
 * listeners are registered after the set-up whose messages they should not hear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/core/Send.h"
#include "game/farm/ChickenFarm.h"

namespace game {
namespace {

using testing::ChickenFarm;

// Bounds each axis on its own, not the distance between the points.
void ExpectNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A yaw read back in 0..360 as the signed whole number of degrees it was set from.
float SignedYaw(const ChickenEntity* c) {
    float y = c->transform().eulerAngles().y;
    // 350 becomes -10, while 180 and below stay as they are.
    return y > 180.f ? y - 360.f : y;
}

// Leaves Start to the tests, because the first-start flag must be set, or left unset, before it.
class ChickenPopulationTest : public ChickenFarm {
  protected:
    // Returns null when the manager refuses the type or the farm is full, so a caller that uses
    // the result must leave room first.
    ChickenEntity* Make(int type, engine::Vec3 pos = {9.f, 0.f, -27.f}) {
        return mgr().CreateChicken(type, pos, {0.f, 0.f, 0.f});
    }
    int CountOf(int type) {
        int n = 0;
        for (const ChickenEntity* c : mgr().allChickenEntityList()) n += c->Type() == type;
        return n;
    }
    GuideData* MergeGuide() { return GuideMgr::Instance().GetGuideData(GuideId::Merge); }
};

TEST_F(ChickenPopulationTest, AFirstStartGivesThreeTypeOneChickensAndStartsTheMergeGuideLater) {
    ChickenMgr& m = Start();
    const engine::Vec3 spots[] = {{8.65f, 0, -28.35f}, {10.35f, 0, -27.04f}, {8.12f, 0, -25.21f}};
    ASSERT_EQ(m.allChickenEntityList().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const ChickenEntity* c = m.allChickenEntityList()[i];
        EXPECT_EQ(c->Type(), 1);
        ExpectNear(c->transform().position(), spots[i]);
        float yaw = SignedYaw(c);
        // The yaw must be a whole degree within a small read-back error, so the half-degree
        // margins below admit -150 to 79 and nothing beyond.
        EXPECT_NEAR(yaw, std::round(yaw), 1e-3f);
        EXPECT_GE(yaw, -150.5f);
        EXPECT_LE(yaw, 79.5f);
        EXPECT_EQ(c->ChickenState(), EnumChickenState::Idle);
    }
    EXPECT_EQ(m.TotalCreateChickenCount().Value(), 3);
    EXPECT_TRUE(m.hasCreateDefChicken().Value());

    // The two runs bracket the delay: the guide is still waiting at 1.1 s and has started by 1.3
    // s.
    Run(1.1f);
    EXPECT_EQ(MergeGuide()->GuideState(), State::NotStart);
    Run(0.2f);
    EXPECT_EQ(MergeGuide()->GuideState(), State::Starting);
}

TEST_F(ChickenPopulationTest, ARestartedFarmIsRestoredAndNeverToppedUp) {
    Start();
    // With one of the three gone, a restart that went by the number of chickens would fill the
    // gap. Two afterwards show that the stored flag decides, and the unchanged total shows that
    // restoring is not counted as creating.
    mgr().allChickenEntityList()[0]->Clear();
    ChickenMgr& m = Restart();
    EXPECT_EQ(m.allChickenEntityList().size(), 2u);
    EXPECT_EQ(m.TotalCreateChickenCount().Value(), 3);
}

TEST_F(ChickenPopulationTest, MergingMakesOneChickenOfTheNextTypeOnlyFromTwoEqualTypesBelowTwenty) {
    struct Case {
        int standing, dropped, highest;
        bool merges;
    };
    // In turn: a merge that sets a new highest type, one that reaches the top type 20, one refused
    // because there is no 21, one refused for unequal types, and one whose result, type 2, stays
    // below the highest type 9.
    const Case cases[] = {{5, 5, 5, true},
                          {19, 19, 19, true},
                          {20, 20, 20, false},
                          {3, 4, 4, false},
                          {1, 1, 9, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.standing << "+" << k.dropped);
        // Clears what the previous case stored, such as the completed guide and the counters. It
        // also deletes the first-start flag, so SkipFirstStart has to follow it.
        FreshInstall();
        SkipFirstStart();
        ChickenMgr& m = Start();
        // Set before the listener is registered, so that highestHeard can change through the merge
        // alone.
        m.HighestType().SetValue(k.highest);
        int highestHeard = 0;
        int token = 0;
        Send::RegisterMsg(SendType::HighestTypeChange,
                          {engine::CallbackId::Token(&token),
                           [&](const MsgPayload& p) { highestHeard = p.GetInt(0); }});
        ChickenEntity* a = Make(k.standing, {8.f, 0.f, -27.f});
        ChickenEntity* b = Make(k.dropped, {10.f, 0.f, -27.f});
        // Copied before the merge, which switches a off.
        const engine::Vec3 where = a->transform().position();
        const int created = m.TotalCreateChickenCount().Value();
        const double merges = ChickenEntity::MergeCount().Value();

        EXPECT_EQ(a->CanMerge(b), k.merges);
        EXPECT_FALSE(a->CanMerge(a));
        EXPECT_EQ(a->Merge(b), k.merges);
        if (k.merges) {
            ASSERT_EQ(m.allChickenEntityList().size(), 1u);
            const ChickenEntity* c = m.allChickenEntityList()[0];
            EXPECT_EQ(c->Type(), k.standing + 1);
            ExpectNear(c->transform().position(), where);
            EXPECT_EQ(m.HighestType().Value(), std::max(k.highest, k.standing + 1));
            // Zero means that no message came. 5 + 5 with highest 5 announces 6, while 1 + 1 with
            // highest 9 makes a 2 and announces nothing.
            EXPECT_EQ(highestHeard, k.standing + 1 > k.highest ? k.standing + 1 : 0);
            EXPECT_EQ(m.TotalCreateChickenCount().Value(), created + 1);
            EXPECT_EQ(ChickenEntity::MergeCount().Value(), merges + 1);
            EXPECT_TRUE(MergeGuide()->IsComplete());
            // The result is a third chicken; both partners leave the farm.
            EXPECT_FALSE(a->gameObject()->activeSelf());
            EXPECT_FALSE(b->gameObject()->activeSelf());
        } else {
            EXPECT_EQ(m.allChickenEntityList().size(), 2u);
            EXPECT_EQ(m.HighestType().Value(), k.highest);
            EXPECT_EQ(m.TotalCreateChickenCount().Value(), created);
            EXPECT_EQ(ChickenEntity::MergeCount().Value(), merges);
            EXPECT_FALSE(MergeGuide()->IsComplete());
        }
    }
}

TEST_F(ChickenPopulationTest, TypesOutsideOneToTwentyAreNotCreated) {
    SkipFirstStart();
    ChickenMgr& m = Start();
    EXPECT_EQ(Make(21), nullptr);
    EXPECT_EQ(Make(0), nullptr);
    EXPECT_EQ(Make(-4), nullptr);
    EXPECT_EQ(m.ChickenCount(), 0);
    // A refused type 21 must not raise the highest type either.
    EXPECT_EQ(m.HighestType().Value(), 1);
}

TEST_F(ChickenPopulationTest, WaitingHatchlingsAndGiftsCountAgainstTheCapacity) {
    SkipFirstStart();
    ChickenMgr& m = Start();
    const int cap = Capacity();
    ASSERT_GT(cap, 2);
    // Fills all but two places, one for the hatchling and one for the gift. The twelve spots are
    // reused in turn when the capacity is larger.
    for (int i = 0; i < cap - 2; ++i) Make(1, SpawnSpots()[static_cast<size_t>(i % 12)]);
    m.ReadyHatchChicken(1);
    EXPECT_FALSE(m.IsChickenFull());
    m.CreateFreeChickenBox();
    ASSERT_EQ(m.giftList().size(), 1u);
    EXPECT_EQ(m.ChickenCount(), cap);
    EXPECT_TRUE(m.IsChickenFull());

    // At full capacity a further gift is dropped without an error, and a direct creation returns
    // null.
    m.CreateFreeChickenBox();
    EXPECT_EQ(m.giftList().size(), 1u);
    EXPECT_EQ(m.CreateChicken(1), nullptr);
    EXPECT_EQ(m.ChickenCount(), cap);

    // The queued hatchling leaves the queue before it is created, so it fits.
    m.HatchChicken();
    // The queue empties at once, but the chicken appears with the next frame. Afterwards cap - 1
    // chickens and one gift make up the full count again.
    EXPECT_TRUE(m.readyToCreateChicken().empty());
    Step(0.02f);
    EXPECT_EQ(m.allChickenEntityList().size(), static_cast<size_t>(cap - 1));
    EXPECT_EQ(m.ChickenCount(), cap);
}

TEST_F(ChickenPopulationTest, HatchlingsComeOutAThirdOfASecondApartAndRunIntoTheCoop) {
    SkipFirstStart();
    ChickenMgr& m = Start();
    for (int type : {1, 2, 3}) m.ReadyHatchChicken(type);
    m.HatchChicken();
    EXPECT_EQ(m.allChickenEntityList().size(), 0u);
    // When each one appears; the timer driver adds up to a few frames of bookkeeping.
    std::vector<float> appeared;
    // Frames of 0.01 s are finer than the 0.04 s tolerance below. The inner loop records one time
    // per chicken, even if two were to appear in the same frame.
    for (float t = 0.01f; t < 1.f; t += 0.01f) {
        Step(0.01f);
        while (appeared.size() < m.allChickenEntityList().size()) appeared.push_back(t);
    }
    ASSERT_EQ(appeared.size(), 3u);
    EXPECT_NEAR(appeared[0], 0.f, 0.04f);
    EXPECT_NEAR(appeared[1], 0.35f, 0.04f);
    EXPECT_NEAR(appeared[2], 0.7f, 0.04f);
    EXPECT_EQ(m.TotalCreateChickenCount().Value(), 3);

    // The last one out, created about 0.7 s into the loop, has run for roughly 0.3 s and is still
    // near the gate.
    ChickenEntity* c = m.allChickenEntityList()[2];
    EXPECT_EQ(c->Type(), 3);
    EXPECT_EQ(c->ChickenState(), EnumChickenState::RunToCoop);
    EXPECT_LT(c->transform().position().x, 5.f);  // just in from the gate at x 4.5
    EXPECT_FALSE(c->CanDrag());
    auto* collider = c->gameObject()->GetComponent<engine::Collider>();
    EXPECT_FALSE(collider->enabled());
    // Within the gate's first metres it is still outside: no collider yet.
    Run(1.f);
    EXPECT_FALSE(CoopMgr::IsInCoop(c->transform().position()));
    EXPECT_FALSE(collider->enabled());
    // Long enough to finish the run. Once it is idle inside the coop, the collider is on and the
    // chicken can be dragged.
    Run(20.f);
    EXPECT_EQ(c->ChickenState(), EnumChickenState::Idle);
    EXPECT_TRUE(CoopMgr::IsInCoop(c->transform().position()));
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(c->CanDrag());
}

TEST_F(ChickenPopulationTest, ARefusedHatchStillCountsAsCreated) {
    SkipFirstStart();
    ChickenMgr& m = Start();
    const int cap = Capacity();
    for (int i = 0; i < cap - 1; ++i) Make(1, SpawnSpots()[static_cast<size_t>(i % 12)]);
    m.ReadyHatchChicken(2);
    // Takes the hatchling out of the queue, so until the next frame it holds no place and the Make
    // below can take the last one.
    m.HatchChicken();
    Make(1);  // a gift opened in between fills the last place
    Step(0.02f);
    EXPECT_EQ(m.allChickenEntityList().size(), static_cast<size_t>(cap));
    EXPECT_EQ(CountOf(2), 0);
    // The one counted is the refused hatchling: chickens created directly through Make do not
    // raise this total, whereas hatching does so even when the creation fails.
    EXPECT_EQ(m.TotalCreateChickenCount().Value(), 1);
}

TEST_F(ChickenPopulationTest, TheFirstGiftComesAfterAMinuteThenEveryFiftyToSeventySeconds) {
    SkipFirstStart();
    ChickenMgr& m = Start();
    Run(59.9f, 0.1f);
    EXPECT_TRUE(m.giftList().empty());
    Run(0.2f, 0.1f);
    ASSERT_EQ(m.giftList().size(), 1u);
    for (int round = 0; round < 3; ++round) {
        // Read before the wait, since it is the interval that leads to the next gift.
        const float inter = m.freeInter();
        EXPECT_GE(inter, 50.f);
        EXPECT_LE(inter, 70.f);
        const size_t before = m.giftList().size();
        float waited = 0;
        // The 80 s limit lies above the longest interval, so a gift that never comes fails the
        // check below instead of looping forever.
        while (m.giftList().size() == before && waited < 80.f) {
            Step(0.1f);
            waited += 0.1f;
        }
        // Leaves room for one frame of 0.1 s and the rounding of the summed time.
        EXPECT_NEAR(waited, inter, 0.15f);
    }
}

TEST_F(ChickenPopulationTest, AGiftHoldsAChickenFiveTypesBelowTheHighest) {
    struct Case {
        int highest, type;
    };
    // The type is the highest minus five but at least 1: 12 gives 7 and 20 gives 15, while 1, 3
    // and 6 all give 1.
    for (const Case& k : {Case{1, 1}, Case{3, 1}, Case{6, 1}, Case{12, 7}, Case{20, 15}}) {
        SCOPED_TRACE(k.highest);
        FreshInstall();
        SkipFirstStart();
        ChickenMgr& m = Start();
        m.HighestType().SetValue(k.highest);
        m.CreateFreeChickenBox();
        ASSERT_EQ(m.giftList().size(), 1u);
        EXPECT_EQ(m.giftList()[0]->Type, k.type);
    }
}

TEST_F(ChickenPopulationTest, AGiftFallsLandsAndOpensIntoAChickenWhereItLay) {
    SkipFirstStart();
    ChickenMgr& m = Start();
    m.HighestType().SetValue(12);
    m.CreateFreeChickenBox();
    ASSERT_EQ(m.giftList().size(), 1u);
    Gift* gift = m.giftList()[0];
    auto* collider = gift->gameObject()->GetComponentInChildren<engine::Collider>(true);
    ASSERT_NE(collider, nullptr);
    // The gift starts 8 units up with its collider off. It is still falling after 0.5 s and has
    // landed by 0.9 s, when the collider comes on.
    EXPECT_NEAR(gift->transform().position().y, 8.f, 1e-4f);
    EXPECT_FALSE(collider->enabled());
    Run(0.5f);
    EXPECT_FALSE(gift->Landed());
    Run(0.4f);
    EXPECT_TRUE(gift->Landed());
    EXPECT_TRUE(collider->enabled());
    // Copied before Open, which takes the gift off the farm.
    const engine::Vec3 at = gift->transform().position();
    EXPECT_NEAR(at.y, 0.f, 1e-4f);

    int counts = 0;
    int token = 0;
    Send::RegisterMsg(SendType::ChickenCountChange,
                      {engine::CallbackId::Token(&token), [&](const MsgPayload&) { ++counts; }});
    gift->Open();
    EXPECT_TRUE(m.giftList().empty());
    ASSERT_EQ(m.allChickenEntityList().size(), 1u);
    EXPECT_EQ(m.allChickenEntityList()[0]->Type(), 7);
    ExpectNear(m.allChickenEntityList()[0]->transform().position(), at);
    // The count was 1 with the gift and stays 1, as the chicken takes over its place.
    EXPECT_EQ(m.ChickenCount(), 1);
    // Opening removes a gift and adds a chicken, so the number of announcements is left open.
    EXPECT_GE(counts, 1);
    EXPECT_FALSE(gift->gameObject()->activeSelf());
}

TEST_F(ChickenPopulationTest, SpawnSpotsTakenByAChickenAreAvoided) {
    SkipFirstStart();
    ChickenMgr& m = Start();
    const std::vector<engine::Vec3> spots = SpawnSpots();
    // Takes all spots but the last. This needs a capacity of at least eleven, otherwise Make
    // returns null and more spots stay free.
    for (size_t i = 0; i + 1 < spots.size(); ++i) Make(1, spots[i]);
    Step(0.02f);  // colliders settle into the physics world
    // Asked several times, because a single answer could be the free spot by chance.
    for (int i = 0; i < 5; ++i) ExpectNear(m.GetCreatePosition(), spots.back());
}

TEST_F(ChickenPopulationTest, ProgressAndBaseTypeFollowTheHighestType) {
    SkipFirstStart();
    ChickenMgr& m = Start();
    m.HighestType().SetValue(7);
    EXPECT_EQ(m.BaseType(), 3);
    m.HighestType().SetValue(5);
    EXPECT_EQ(m.BaseType(), 1);
    EXPECT_EQ(m.GetNewChickenProgress(), 0.f);
    Make(5);
    // Two chickens of the highest type make the next one, so each is worth a half and one of the
    // type below a quarter.
    EXPECT_EQ(m.GetNewChickenProgress(), 0.5f);
    Make(4);
    EXPECT_EQ(m.GetNewChickenProgress(), 0.75f);
    Make(5);
    // 0.75 plus another half would be 1.25, but progress stops at 1. The halves and quarters are
    // exact in float, so plain equality works.
    EXPECT_EQ(m.GetNewChickenProgress(), 1.f);
}

}  // namespace
}  // namespace game
