/*
 * Follows eggs from the coop floor to the coins they earn: collected by finger, worker or boost,
 * flown into the open box, packed away and sold by the truck. The EggsAndBoxesTest cases create
 * eggs directly and let time pass with Run, so what an assertion sees depends on the seconds run
 * before it. Coins, experience and the egg counter are shared state, so tests zero them or compare
 * them with a value read just before the step. The last test ticks world, manager and truck itself
 * through a whole first start and balances the coins against the eggs collected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "game/farm/ChickenFarm.h"
#include "game/farm/HatchData.h"
#include "game/farm/SceneMgr.h"

namespace game {
namespace {

using testing::ChickenFarm;

class EggsAndBoxesTest : public ChickenFarm {
  protected:
    // SkipFirstStart has to come before Start. The tests count on a farm without chickens or eggs;
    // TenMinutesTest calls Start alone and finds two type 1 chickens by frame 50.
    void SetUp() override {
        SkipFirstStart();
        Start();
    }
    EggEntity* Egg(int type, double value, engine::Vec3 pos = {9.f, 0.f, -27.f}) {
        return mgr().CreateCoopEgg(type, value, pos, {0.f, 0.f, 0.f});
    }
    double Coins() { return GameMgr::Instance().Coin().Value(); }
    double Exp() { return GameMgr::Instance().Exp().Value(); }
    // Collected by a worker and flown into the open box at once.
    void IntoBox(EggEntity* egg) {
        // Collect takes the egg off the floor list without experience, then DoCollectEgg starts
        // its flight. Callers run at least 0.55 seconds before they look into the box.
        egg->Collect(false);
        mgr().DoCollectEgg(egg);
    }
    int Slots() { return mgr().curEggBox()->SlotCount(); }
    // A truck with nine slots, driven by the scene manager.
    SceneMgr& Truck() {
        // The car and its slots are built before Init runs. At x = 16.7 the truck already stands
        // at its loading spot.
        engine::GameObject* scene = world().CreateObject("SceneMgr");
        engine::GameObject* car = world().CreateObject("car", scene);
        car->transform().SetPosition({16.7f, 0.f, -32.7f});
        engine::GameObject* points = world().CreateObject("boxPoints", car);
        // Three by three grid, half a unit apart: slot 5 lies at x = 0.5 * 2 = 1 and z = 0.5 * 1 =
        // 0.5.
        for (int i = 0; i < 9; ++i)
            world()
                .CreateObject("slot", points)
                ->transform()
                .SetLocalPosition(
                    {0.5f * static_cast<float>(i % 3), 1.f, 0.5f * static_cast<float>(i / 3)});
        SceneMgr* truck = scene->AddComponent<SceneMgr>();
        truck->Init();
        return *truck;
    }
};

TEST_F(EggsAndBoxesTest, ExperienceGrowsWithTheEggTypeAndTheLevelOfItsRecord) {
    struct Case {
        int type, level;
        double exp;
    };
    // The expected values fit (4 * type + 1) * (1 + level / 200): type 1 at level 100 gives 5 *
    // 1.5 = 7.5, type 4 at level 40 gives 17 * 1.2 = 20.4.
    for (const Case& k : {Case{1, 0, 5}, Case{2, 0, 9}, Case{3, 0, 13}, Case{1, 100, 7.5},
                          Case{4, 40, 17.f * 1.2f}}) {
        SCOPED_TRACE(::testing::Message() << "type " << k.type << " level " << k.level);
        ChickenData* d = mgr().GetChickenData(k.type);
        d->Level().SetValue(k.level);
        GameMgr::Instance().Exp().SetValue(0);
        const double collected = EggEntity::CollectEggCount().Value();
        Egg(k.type, 1)->Collect(true);
        EXPECT_NEAR(Exp(), k.exp, 1e-5);
        EXPECT_EQ(EggEntity::CollectEggCount().Value(), collected + 1);
    }
    // Workers collect without experience, but the egg still counts.
    GameMgr::Instance().Exp().SetValue(0);
    const double collected = EggEntity::CollectEggCount().Value();
    Egg(2, 1)->Collect(false);
    EXPECT_EQ(Exp(), 0.0);
    EXPECT_EQ(EggEntity::CollectEggCount().Value(), collected + 1);
    EXPECT_TRUE(mgr().CoopEggList().empty());
}

TEST_F(EggsAndBoxesTest, ASlideCollectsEachEggItsSphereTouchesOnceAndFliesItIntoTheBox) {
    engine::Camera* camera = TopCamera();
    const engine::Vec3 at{9.f, 0.f, -27.f};
    EggEntity* egg = Egg(2, 44);
    engine::Vec3 screen = camera->WorldToScreenPoint(at);
    GameMgr::Instance().Exp().SetValue(0);
    mgr().SlideCollectEgg({screen.x, screen.y});
    EXPECT_TRUE(mgr().CoopEggList().empty());
    EXPECT_EQ(Exp(), 9.0);
    // The same point again while the egg is in flight: it has left the floor list and its collider
    // is off, so its 9 experience is not paid twice.
    mgr().SlideCollectEgg({screen.x, screen.y});
    EXPECT_EQ(Exp(), 9.0);
    EXPECT_FALSE(egg->gameObject()->GetComponent<engine::Collider>()->enabled());
    Run(0.55f);
    ASSERT_EQ(mgr().curEggBox()->EggList.size(), 1u);
    EXPECT_EQ(mgr().curEggBox()->EggList[0], egg);
    EXPECT_EQ(mgr().GetAllBoxValue(), 44.0);
    EXPECT_EQ(BoxValueText()->text(), mgr().CoinString(44));
}

TEST_F(EggsAndBoxesTest, TheCollectRadiusGrowsWithItsResearch) {
    engine::Camera* camera = TopCamera();
    EXPECT_FLOAT_EQ(mgr().GetCollectRadius(), 0.8f);
    struct Case {
        float offset, gain;
        bool hit;
    };
    // The shipped egg collider has a radius of 0.16: the slide sphere (half the collect
    // radius) reaches eggs whose centre is within its radius + 0.16 of the finger's ray.
    for (const Case& k : {Case{0.5f, 0.f, true}, Case{0.6f, 0.f, false}, Case{0.6f, 0.25f, true},
                          Case{0.7f, 0.25f, false}}) {
        SCOPED_TRACE(::testing::Message() << k.offset << " with " << k.gain);
        float g = SetResearchGain(EnumResearchItem::CollectRange, k.gain);
        EXPECT_NEAR(g, k.gain, 1e-6f);
        // Without gain the reach is 0.4 + 0.16 = 0.56, so 0.5 hits and 0.6 misses. A gain of 0.25
        // makes the radius 1.0 and the reach 0.66, so 0.6 hits and 0.7 misses.
        EXPECT_NEAR(mgr().GetCollectRadius(), 0.8f * (1.f + k.gain), 1e-6f);
        EggEntity* egg = Egg(1, 1, {9.f, 0.f, -27.f});
        engine::Vec3 screen = camera->WorldToScreenPoint({9.f + k.offset, 0.13f, -27.f});
        mgr().SlideCollectEgg({screen.x, screen.y});
        EXPECT_EQ(mgr().CoopEggList().empty(), k.hit);
        // A missed egg still lies on the floor and would spoil the empty-list check of the next
        // case.
        if (!k.hit) egg->Collect(false);
        Run(0.6f);
    }
}

TEST_F(EggsAndBoxesTest, TheFloorHoldsAtMost350EggsAndTheOldestIsPaidWithTheNextTruck) {
    EggEntity* oldest = Egg(1, 7.5);
    // Starts at 1 because the oldest egg is already down, which brings the floor to exactly
    // MaxShowEgg. The last egg lands at x = 6.5 + 0.017 * 349 = 12.43.
    for (int i = 1; i < ChickenMgr::MaxShowEgg; ++i)
        Egg(1, 1, {6.5f + 0.017f * static_cast<float>(i), 0.f, -24.f});
    EXPECT_EQ(mgr().CoopEggList().size(), 350u);
    EXPECT_EQ(mgr().beyondMaxEggValue(), 0.0);
    GameMgr::Instance().Exp().SetValue(0);
    const double collected = EggEntity::CollectEggCount().Value();
    // One egg over the limit pushes out the front of the list. The evicted egg counts as collected
    // and gives the 5 experience of its own type 1, not the 9 of the new type 2 egg, while its 7.5
    // coins are set aside.
    EggEntity* newest = Egg(2, 3);
    EXPECT_EQ(mgr().CoopEggList().size(), 350u);
    EXPECT_EQ(mgr().CoopEggList().back(), newest);
    EXPECT_NE(mgr().CoopEggList().front(), oldest);
    EXPECT_FALSE(oldest->gameObject()->activeSelf());
    EXPECT_EQ(mgr().beyondMaxEggValue(), 7.5);
    EXPECT_EQ(EggEntity::CollectEggCount().Value(), collected + 1);
    EXPECT_EQ(Exp(), 5.0);

    // A truck with nothing to take does not pay it.
    SceneMgr& truck = Truck();
    const double before = Coins();
    mgr().CollectBox();
    Run(1.f);
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(mgr().beyondMaxEggValue(), 7.5);
    EXPECT_TRUE(truck.isCome());

    // The next truck that takes a box pays it along with the box.
    IntoBox(newest);
    Run(0.6f);
    // The open box holds a single egg and is far from packed, yet this call sells it: 3 for the
    // egg plus the 7.5 set aside makes 10.5.
    mgr().CollectBox();
    Run(3.f);
    EXPECT_DOUBLE_EQ(Coins(), before + 7.5 + 3);
    EXPECT_EQ(mgr().beyondMaxEggValue(), 0.0);
}

TEST_F(EggsAndBoxesTest, TheEggThatFillsTheLastSlotPacksTheBoxAndOpensANewOne) {
    const int slots = Slots();
    ASSERT_GT(slots, 1);
    EggBox* first = mgr().curEggBox();
    for (int i = 0; i < slots - 1; ++i) IntoBox(Egg(1, 2));
    Run(0.55f);
    EXPECT_EQ(mgr().curEggBox(), first);
    EXPECT_TRUE(mgr().eggBoxList().empty());
    IntoBox(Egg(3, 100));
    Run(0.55f);
    ASSERT_EQ(mgr().eggBoxList().size(), 1u);
    EXPECT_EQ(mgr().eggBoxList()[0], first);
    EXPECT_EQ(first->Index, 0);
    EXPECT_FALSE(first->IsOpen());
    EggBox* open = mgr().curEggBox();
    ASSERT_NE(open, first);
    EXPECT_TRUE(open->IsOpen());
    EXPECT_FALSE(open->HasEgg());
    // The packed box needs this extra time to travel to its waiting spot.
    Run(0.3f);
    const engine::Vec3 spot = mgr().GetBoxPos(0)->position();
    EXPECT_NEAR(glm::length(first->transform().position() - spot), 0.f, 1e-4f);
    // The sum takes in packed boxes as well as the open one. With 4 slots it would be 2 * 3 + 100
    // = 106.
    EXPECT_EQ(mgr().GetAllBoxValue(), 2.0 * (slots - 1) + 100);
    EXPECT_EQ(BoxValueText()->text(), mgr().CoinString(2.0 * (slots - 1) + 100));
}

TEST_F(EggsAndBoxesTest, SurplusBoxesStackOnTheLastSpotAndEmptyBoxesAreNotPacked) {
    mgr().TryPackBox();
    EXPECT_TRUE(mgr().eggBoxList().empty());
    for (int i = 0; i < 11; ++i) {
        // AddEgg skips the flight and leaves the egg on the floor list, so it is removed by hand.
        // That has to happen before TryPackBox, which replaces curEggBox.
        mgr().curEggBox()->AddEgg(Egg(1, 1));
        mgr().RemoveCoopEgg(mgr().curEggBox()->EggList.back());
        mgr().TryPackBox();
    }
    ASSERT_EQ(mgr().eggBoxList().size(), 11u);
    // Positions past the last spot fall back to it, so index 10 shares the place of index 8, while
    // Index itself goes on counting.
    EXPECT_EQ(mgr().GetBoxPos(8), mgr().GetBoxPos(10));
    EXPECT_EQ(mgr().eggBoxList()[10]->Index, 10);
}

TEST_F(EggsAndBoxesTest, AnOverfullBoxKeepsEveryEggButShowsOnlyTheNewestOnTheLastSlot) {
    EggBox* box = mgr().curEggBox();
    const int slots = Slots();
    std::vector<EggEntity*> eggs;
    for (int i = 0; i < slots + 3; ++i) {
        eggs.push_back(Egg(1, 1));
        eggs.back()->Collect(false);
        box->AddEgg(eggs.back());
    }
    EXPECT_EQ(box->EggList.size(), static_cast<size_t>(slots + 3));
    EXPECT_TRUE(box->IsFull());
    // The egg that took the last slot shows which object that slot is; the three surplus eggs are
    // expected under the same parent.
    engine::GameObject* last = eggs[static_cast<size_t>(slots - 1)]->gameObject()->parent();
    int shown = 0;
    for (engine::GameObject* child : last->children()) shown += child->activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(eggs.back()->gameObject()->activeSelf());
    EXPECT_EQ(eggs.back()->gameObject()->parent(), last);
    EXPECT_EQ(box->GetBoxValue(), slots + 3.0);
}

TEST_F(EggsAndBoxesTest, AWorkersLoadIsBoxedEggByEggAndEndsInAPackedBox) {
    engine::GameObject* carried =
        ObjectPool::Instance().Get("", "EggBox", {10.f, 0.5f, -32.f}, engine::Quat(1, 0, 0, 0));
    auto* box = carried->AddComponent<EggBox>();
    box->Init();
    box->ChangeState(true);
    // Two eggs more than the open box has slots. They still end in one packed box, so a worker's
    // load is not split when the slots run out.
    const int load = Slots() + 2;
    for (int i = 0; i < load; ++i) {
        EggEntity* e = Egg(2, 10);
        e->Collect(false);
        box->AddEgg(e);
    }
    int over = 0;
    box->StartBoxing([&over] { ++over; });
    EXPECT_TRUE(box->IsBoxing());
    // The wait scales with the load, 0.1 seconds per egg plus 0.2, and the callback must still be
    // pending after it. The last Run of the test shows that it does not fire a second time.
    Run(0.1f * static_cast<float>(load) + 0.2f);
    EXPECT_EQ(over, 0);
    Run(1.2f);
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(box->HasEgg());
    ASSERT_EQ(mgr().eggBoxList().size(), 1u);
    EXPECT_EQ(mgr().eggBoxList()[0]->EggList.size(), static_cast<size_t>(load));
    EXPECT_EQ(mgr().GetAllBoxValue(), 10.0 * load);
    EXPECT_FALSE(mgr().curEggBox()->HasEgg());
    Run(2.f);
    EXPECT_EQ(over, 1);
}

TEST_F(EggsAndBoxesTest, ATruckTakesNineBoxesAndTheRestLeaveUnpaid) {
    Truck();
    for (int i = 0; i < 11; ++i) {
        mgr().curEggBox()->AddEgg(Egg(1, 1));
        mgr().RemoveCoopEgg(mgr().curEggBox()->EggList.back());
        mgr().TryPackBox();
    }
    // Copied because CollectBox empties the list, and the two boxes that bring no coins must be
    // checked as well.
    std::vector<EggBox*> boxes = mgr().eggBoxList();
    const double before = Coins();
    mgr().CollectBox();
    EXPECT_TRUE(mgr().eggBoxList().empty());
    Run(4.f);
    EXPECT_DOUBLE_EQ(Coins(), before + 9);
    for (EggBox* b : boxes) EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(mgr().GetAllBoxValue(), 0.0);
}

TEST_F(EggsAndBoxesTest, TheAutoCollectBoostCollectsTheFloorAndEveryEggLaidWhileItRuns) {
    for (int i = 0; i < 5; ++i) Egg(1, 1, {7.f + static_cast<float>(i), 0.f, -25.f});
    RewardMgr::Instance().GetRewardData(RewardType::AutoCollect)->AddReward(180);
    EXPECT_TRUE(mgr().CoopEggList().empty());
    Run(0.6f);
    EXPECT_EQ(mgr().curEggBox()->EggList.size(), 5u);

    ChickenEntity* c = mgr().CreateChicken(1, {9.f, 0.f, -27.f}, {0.f, 0.f, 0.f});
    c->ChangeState(EnumChickenState::Birth);
    // The newborn's egg is on the floor after 0.81 seconds, and the boost has picked it up 0.25
    // seconds later. It then needs its flight time before it counts as the sixth in the box.
    Run(0.81f, 0.01f);
    EXPECT_EQ(mgr().CoopEggList().size(), 1u);
    Run(0.25f, 0.01f);
    EXPECT_TRUE(mgr().CoopEggList().empty());
    Run(0.6f);
    EXPECT_EQ(mgr().curEggBox()->EggList.size(), 6u);
}

TEST_F(EggsAndBoxesTest, EarningsPerSecondSumTheChickensAtTheirTableLayingTimes) {
    EXPECT_EQ(mgr().GetEarnPerSec(), 0.0);
    mgr().CreateChicken(1, {8.f, 0.f, -27.f}, {0.f, 0.f, 0.f});
    mgr().CreateChicken(2, {10.f, 0.f, -27.f}, {0.f, 0.f, 0.f});
    SetResearchGain(EnumResearchItem::LayingRate, 0.5f);  // not part of the figure
    // Value over laying time for each chicken: 10 / 8 + 40 / 10 = 1.25 + 4 = 5.25 per second.
    EXPECT_DOUBLE_EQ(mgr().GetEarnPerSec(), 10.0 / 8.0 + 40.0 / 10.0);
    EXPECT_DOUBLE_EQ(GameMgr::Instance().GetEarnPerSec(), mgr().GetEarnPerSec());
    EXPECT_EQ(EarnText()->text(), mgr().CoinString("", 10.0 / 8.0 + 40.0 / 10.0, " /s"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Ten minutes of a first start: the player merges, buys chickens and collects every couple of
// seconds; the truck sells what was boxed, so the coins grow by exactly the eggs' values.
class TenMinutesTest : public testing::ChickenFarm {};

TEST_F(TenMinutesTest, EggsAreLaidCollectedBoxedAndSoldForTheirValues) {
    ChickenMgr& m = Start();
    engine::GameObject* scene = world().CreateObject("SceneMgr");
    engine::GameObject* car = world().CreateObject("car", scene);
    car->transform().SetPosition({30.f, 0.f, -32.7f});
    engine::GameObject* points = world().CreateObject("boxPoints", car);
    for (int i = 0; i < 9; ++i) world().CreateObject("slot", points);
    SceneMgr* truck = scene->AddComponent<SceneMgr>();
    truck->Init();

    auto& coin = GameMgr::Instance().Coin();
    double collectedValue = 0;
    double spent = 0;
    int laid = 0;
    const double start = coin.Value();
    auto collectAll = [&] {
        // A copy, since Collect takes eggs off the list this loop would otherwise be walking.
        std::vector<EggEntity*> eggs = m.CoopEggList();
        for (EggEntity* e : eggs) {
            collectedValue += e->Value();
            e->Collect(true);
            m.DoCollectEgg(e);
        }
    };
    std::vector<ChickenEntity*> pair;
    const float dt = 0.1f;
    // 6000 frames of 0.1 seconds are the ten minutes.
    for (int frame = 0; frame < 6000; ++frame) {
        const size_t before = m.CoopEggList().size();
        world().Frame(dt);
        m.Tick();
        truck->Tick();
        // The sizes are unsigned, so the min keeps a shrinking list from wrapping round: from 5
        // eggs to 3 it adds 3 - 3 = 0. Eggs that are laid and removed within one frame go
        // uncounted, which is enough for the lower bound checked below.
        laid += static_cast<int>(m.CoopEggList().size() - std::min(before, m.CoopEggList().size()));
        if (frame == 50) {
            m.GetChickenEntity(pair, 2, 1);
            ASSERT_EQ(pair.size(), 2u);
            ASSERT_TRUE(pair[0]->Merge(pair[1]));
        }
        if (frame % 600 == 100) {
            if (HatchData* hatch = m.GetHatchData(m.BaseType())) {
                const double c = coin.Value();
                if (hatch->TryBuy()) {
                    // Takes the price from the change in coins, so the balance at the end needs no
                    // price table.
                    spent += c - coin.Value();
                    m.ReadyHatchChicken(m.BaseType());
                    m.HatchChicken();
                }
            }
        }
        for (Gift* g : std::vector<Gift*>(m.giftList()))
            if (g->Landed()) g->Open();
        // Collects every two seconds. The last round is at frame 5680, which leaves 32 seconds for
        // the truck to sell what is boxed, as the empty-box check below requires.
        if (frame % 20 == 0 && frame < 5700) collectAll();
    }
    EXPECT_GT(laid, 100);
    EXPECT_GT(m.allChickenEntityList().size(), 3u);
    EXPECT_EQ(m.HighestType().Value(), 2);
    EXPECT_EQ(m.GetAllBoxValue(), 0.0);
    EXPECT_EQ(m.beyondMaxEggValue(), 0.0);
    // What was earned is the change in coins plus what was spent on chickens. The tolerance is
    // relative because the sum runs over many eggs.
    EXPECT_NEAR(coin.Value() - start + spent, collectedValue, 1e-6 * collectedValue);
    EXPECT_GT(collectedValue, 0.0);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace game
