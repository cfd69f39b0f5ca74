#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/motion/Animator.h"
#include "engine/motion/NavAgent.h"
#include "game/core/Send.h"
#include "game/economy/TaskMgr.h"
#include "game/farm/TransportTestFarm.h"
#include "game/farm/Worker.h"
#include "game/farm/WorkerData.h"
#include "game/farm/WorkerMgr.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/refdata/RefWorker.h"

namespace game {
namespace {

using testing::FarmAssets;
using testing::TransportFarmTest;

class WorkerTest : public TransportFarmTest {
  protected:
    WorkerData& Data(int id) {
        for (const auto& d : WorkerMgr::Instance().WorkerDataList())
            if (d->Id() == id) return *d;
        ADD_FAILURE() << "no worker " << id;
        return *WorkerMgr::Instance().WorkerDataList().front();
    }
    Worker* Walker(int id) { return WorkerMgr::Instance().FindWorker(Data(id)); }
    // Hires the first worker (free at level 1) and returns it walking.
    Worker& HireFirst() {
        EXPECT_TRUE(Data(0).TryUnlock());
        Worker* worker = Walker(0);
        EXPECT_NE(worker, nullptr);
        return *worker;
    }
    // count eggs in a tight ring around centre, all within reach of one pick.
    std::vector<EggEntity*> Eggs(const engine::Vec3& centre, int count, double value = 10) {
        std::vector<EggEntity*> eggs;
        for (int i = 0; i < count; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            eggs.push_back(
                Egg(centre + engine::Vec3(0.3f * std::cos(a), 0, 0.3f * std::sin(a)), 1, value));
        }
        return eggs;
    }
    bool WaitState(Worker& w, EnumWorkerState s, float seconds) {
        return RunUntil([&] { return w.WorkerState() == s; }, seconds);
    }
    int Carried(Worker& w) { return static_cast<int>(w.eggBox()->EggList.size()); }
};

TEST_F(WorkerTest, SpeedCapacityAndCostFollowTheLevel) {
    Start();
    struct Case {
        int id, level;
        float speed;
        int capacity;
        double cost;
    };
    // Ids 0 and 3 of the shipped table: speed +0.05 / +0.04, capacity 4 + 1 / 10 + 2, cost
    // 200 x 1.25^(L-1) / 500000 x 1.27^(L-1), the power taken in single precision.
    for (const Case& c : {Case{0, 1, 1.0f, 4, 200.0}, Case{0, 5, 1.2f, 8, 488.28125},
                          Case{3, 1, 1.0f, 10, 500000.0}, Case{3, 4, 1.12f, 16, 1024191.5}}) {
        SCOPED_TRACE("worker " + std::to_string(c.id) + " level " + std::to_string(c.level));
        WorkerData& d = Data(c.id);
        d.SetLevel(c.level);
        EXPECT_FLOAT_EQ(d.GetSpeed(), c.speed);
        EXPECT_EQ(d.GetCapacity(), c.capacity);
        EXPECT_DOUBLE_EQ(d.GetCost(), c.cost);
    }
    // In double precision 1.27^3 x 500000 would be 1024191.5 too, but not at level 9.
    WorkerData& otis = Data(3);
    const double inDouble = 500000.0 * std::pow(1.27, 8);
    EXPECT_NE(otis.GetCost(9), inDouble);
    EXPECT_NEAR(otis.GetCost(9), inDouble, inDouble * 1e-6);
}

TEST_F(WorkerTest, WorkersAreHiredInTableOrderAtTheirLevelAndPrice) {
    Start();
    SetCoins(1e9);
    SetLevel(10);
    WorkerData& first = Data(0);
    WorkerData& second = Data(1);
    EXPECT_FALSE(second.CanUnlockByCoin()) << "the second before the first";
    EXPECT_FALSE(second.TryUnlock());
    EXPECT_EQ(Walker(1), nullptr);

    // The first is free at level 1.
    SetLevel(1);
    SetCoins(0);
    EXPECT_EQ(first.UnlockCost().Value(), 0.0);
    ASSERT_TRUE(first.TryUnlock());
    EXPECT_EQ(Coins(), 0.0);
    EXPECT_TRUE(first.IsUnlock().Value());
    EXPECT_FALSE(first.TryUnlock()) << "hired once";
    EXPECT_EQ(run().Events("Worker:"), std::vector<std::string>{"Worker:0001"});

    // Then the second, at player level 4 and 25000 coins.
    const double price = second.UnlockCost().Value();
    EXPECT_EQ(price, static_cast<double>(second.RefData().UnlockCost));
    struct Case {
        int level;
        double coins;
        bool hired;
    };
    for (const Case& c : {Case{second.RefData().UnlockLevel - 1, price, false},
                          Case{second.RefData().UnlockLevel, price - 1, false},
                          Case{second.RefData().UnlockLevel, price, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " coins " + std::to_string(c.coins));
        SetLevel(c.level);
        SetCoins(c.coins);
        EXPECT_EQ(second.TryUnlock(), c.hired);
        EXPECT_EQ(Coins(), c.hired ? 0.0 : c.coins);
        EXPECT_EQ(second.IsUnlock().Value(), c.hired);
    }
    EXPECT_EQ(run().Events("Worker:"), (std::vector<std::string>{"Worker:0001", "Worker:0002"}));
    // Hired during play: each appears at the spawn point.
    ASSERT_NE(Walker(1), nullptr);
    EXPECT_EQ(WorkerMgr::Instance().workerList().size(), 2u);
}

TEST_F(WorkerTest, HiringSendsItsMessageAndCountsForTasks) {
    Start();
    std::vector<WorkerData*> heard;
    Send::RegisterMsg(SendType::WorkerUnlock,
                      {engine::CallbackId::Token(this),
                       [&](const MsgPayload& p) { heard.push_back(p.GetObject<WorkerData>(0)); }});
    std::vector<WorkerData*> told;
    Data(0).OnUnlock.Add(engine::CallbackId::Token(this),
                         [&](WorkerData* d) { told.push_back(d); });
    Data(0).DoUnlock();
    Data(0).DoUnlock();  // already hired: nothing
    EXPECT_EQ(heard, std::vector<WorkerData*>{&Data(0)});
    EXPECT_EQ(told, std::vector<WorkerData*>{&Data(0)});
    EXPECT_EQ(WorkerMgr::Instance().workerList().size(), 1u);
}

TEST_F(WorkerTest, HiredWorkersLineUpAfterARestart) {
    Start();
    SetCoins(1e12);
    SetLevel(30);
    for (int id = 0; id < 3; ++id) ASSERT_TRUE(Data(id).TryUnlock()) << id;
    for (int id = 0; id < 3; ++id)
        EXPECT_FLOAT_EQ(Walker(id)->transform().position().z, -32.7f) << id;
    End();

    Start();
    ASSERT_EQ(WorkerMgr::Instance().workerList().size(), 3u);
    const float z[] = {-32.7f, -33.7f, -34.7f};
    for (int id = 0; id < 3; ++id) {
        Worker* w = Walker(id);
        ASSERT_NE(w, nullptr);
        EXPECT_FLOAT_EQ(w->transform().position().x, 9.95f);
        EXPECT_FLOAT_EQ(w->transform().position().z, z[id]) << id;
        EXPECT_EQ(w->WorkerState(), EnumWorkerState::Idle);
    }
    // Each wears the skin of its Id; other children are not skins.
    Worker* third = Walker(2);
    ASSERT_EQ(third->skin().size(), 3u);
    EXPECT_FALSE(third->skin()[0]->activeSelf());
    EXPECT_FALSE(third->skin()[1]->activeSelf());
    EXPECT_TRUE(third->skin()[2]->activeSelf());
    EXPECT_EQ(third->skin()[2]->name(), "SM_Chr_Boy");
}

TEST_F(WorkerTest, LevelsArePaidForStoredAndCappedAtTheMaximum) {
    store.SetInt("WorkerData_Level0", 99);  // above the table's maximum
    Start();
    WorkerData& d = Data(0);
    const int max = d.RefData().MaxLevel;
    EXPECT_EQ(d.Level(), max);
    LocalDataBuffer::SaveAll();
    EXPECT_EQ(store.GetInt("WorkerData_Level0", 0), max);

    d.SetLevel(1);
    SetCoins(1e9);
    EXPECT_FALSE(d.TryLevelUp()) << "not hired";
    ASSERT_TRUE(d.TryUnlock());
    int upgrades = 0;
    Send::RegisterMsg(SendType::UpgradeWorker,
                      {engine::CallbackId::Token(this), [&](const MsgPayload&) { ++upgrades; }});
    const double cost = d.GetCost();
    ASSERT_TRUE(d.TryLevelUp());
    EXPECT_EQ(d.Level(), 2);
    EXPECT_EQ(Coins(), 1e9 - cost);
    EXPECT_EQ(upgrades, 1);

    // The advert offer exactly when the coins fall short.
    SetCoins(d.GetCost() - 1);
    EXPECT_FALSE(d.CanLevelUp());
    EXPECT_TRUE(d.CanLevelUpByAd());
    EXPECT_FALSE(d.TryLevelUp());
    EXPECT_EQ(d.Level(), 2);

    d.LevelUp(1000);
    EXPECT_EQ(d.Level(), max);
    d.LevelUp(1);  // ignored at the maximum: no message
    EXPECT_EQ(upgrades, 2);
    EXPECT_FALSE(d.CanLevelUp());
    EXPECT_FALSE(d.CanLevelUpByAd());
}

TEST_F(WorkerTest, TheFreeUpgradeIsFiveMinutesOfEarningsButAtLeastOneLevel) {
    Start();
    WorkerData& d = Data(0);
    // No chickens, no earnings: still one level.
    EXPECT_EQ(d.GetFreeUpgradeLevel(), 1);
    // A farm that earns 10 coins a second pays 3000 coins of levels: 200 + 250 + 312.5 +
    // 390.625 + 488.28 + 610.35 = 2251.8, the seventh (762.9) would pass the budget.
    GameMgr::Instance().SetEarnPerSecSource([] { return 10.0; });
    EXPECT_EQ(d.GetFreeUpgradeLevel(), 6);
    // Near the maximum it stops there.
    d.SetLevel(d.RefData().MaxLevel - 1);
    GameMgr::Instance().SetEarnPerSecSource([] { return 1e30; });
    EXPECT_EQ(d.GetFreeUpgradeLevel(), 1);
}

TEST_F(WorkerTest, PicksUpToItsCapacityBoxesTheEggsAndRests) {
    Start();
    Worker& w = HireFirst();
    EXPECT_EQ(w.WorkerState(), EnumWorkerState::Idle);
    const engine::Vec3 spot{9.5f, 0, -29.0f};
    std::vector<EggEntity*> eggs = Eggs(spot, 6);

    // An idle worker looks for eggs every 2 s.
    RunFor(1.9f);
    EXPECT_EQ(w.WorkerState(), EnumWorkerState::Idle);
    ASSERT_TRUE(WaitState(w, EnumWorkerState::WalkToPick, 0.3f));
    engine::NavAgent* agent = w.gameObject()->GetComponent<engine::NavAgent>();
    EXPECT_FLOAT_EQ(agent->speed(), 1.0f);
    EXPECT_TRUE(w.gameObject()->GetComponentInChildren<engine::Animator>(true)->GetBool("Walk"));

    ASSERT_TRUE(WaitState(w, EnumWorkerState::Pick, 10.f));
    // Picking takes 3 s; nothing is taken before.
    RunFor(2.9f);
    EXPECT_EQ(w.WorkerState(), EnumWorkerState::Pick);
    EXPECT_EQ(chickens().CoopEggList().size(), 6u);
    ASSERT_TRUE(WaitState(w, EnumWorkerState::WalkToBox, 0.3f));

    // Four fit; the other two stay on the floor.
    EXPECT_EQ(Carried(w), 4);
    EXPECT_EQ(chickens().CoopEggList().size(), 2u);
    EXPECT_DOUBLE_EQ(w.eggBox()->GetBoxValue(), 40.0);
    EXPECT_EQ(w.targetPos(), Worker::BoxPos);

    ASSERT_TRUE(WaitState(w, EnumWorkerState::Boxing, 15.f));
    ASSERT_TRUE(WaitState(w, EnumWorkerState::ToRest, 5.f));
    // The load went into the farm's box, which was packed.
    EXPECT_EQ(Carried(w), 0);
    ASSERT_EQ(chickens().eggBoxList().size(), 1u);
    EXPECT_EQ(chickens().eggBoxList()[0]->EggList.size(), 4u);
    EXPECT_DOUBLE_EQ(chickens().GetAllBoxValue(), 40.0);
    EXPECT_EQ(w.targetPos(), Worker::RestPos);

    ASSERT_TRUE(WaitState(w, EnumWorkerState::Rest, 15.f));
    RunFor(9.9f);
    EXPECT_EQ(w.WorkerState(), EnumWorkerState::Rest);
    // After the rest it fetches what was left.
    ASSERT_TRUE(WaitState(w, EnumWorkerState::WalkToPick, 0.3f));
}

TEST_F(WorkerTest, AHigherLevelWalksFasterAndFillsTheFarmBoxPastItsSlots) {
    Start();
    Worker& w = HireFirst();
    Data(0).LevelUp(9);  // level 10: speed 1.45, 13 eggs a trip
    EXPECT_FLOAT_EQ(
        w.gameObject()->GetComponentInChildren<engine::Animator>(true)->GetFloat("Speed"), 1.45f);
    const int load = Data(0).GetCapacity();
    ASSERT_GT(load, FarmAssets::kFarmBoxSlots);
    Eggs({9.5f, 0, -29.0f}, load);

    ASSERT_TRUE(WaitState(w, EnumWorkerState::WalkToPick, 3.f));
    EXPECT_FLOAT_EQ(w.gameObject()->GetComponent<engine::NavAgent>()->speed(), 1.45f);
    ASSERT_TRUE(WaitState(w, EnumWorkerState::WalkToBox, 15.f));
    EXPECT_EQ(Carried(w), load) << "more than its own box's slots too";
    ASSERT_TRUE(WaitState(w, EnumWorkerState::ToRest, 20.f));

    // One packed box holding the whole load, and a fresh open box.
    ASSERT_EQ(chickens().eggBoxList().size(), 1u);
    EXPECT_EQ(static_cast<int>(chickens().eggBoxList()[0]->EggList.size()), load);
    EXPECT_FALSE(chickens().curEggBox()->HasEgg());
}

TEST_F(WorkerTest, AnEggTakenOnTheWaySendsTheWorkerOnOrBackToIdle) {
    Start();
    Worker& w = HireFirst();
    EggEntity* egg = Egg({8.0f, 0, -29.0f});
    ASSERT_TRUE(WaitState(w, EnumWorkerState::WalkToPick, 3.f));
    // The player takes it first; another lies elsewhere.
    egg->Collect(true);
    EggEntity* other = Egg({11.0f, 0, -26.0f});
    ASSERT_TRUE(RunUntil([&] { return w.targetPos() == other->transform().position(); }, 10.f));
    EXPECT_EQ(w.WorkerState(), EnumWorkerState::WalkToPick);

    // Taken again, with nothing else about: back to idle, looking every 2 s.
    other->Collect(true);
    ASSERT_TRUE(WaitState(w, EnumWorkerState::Idle, 10.f));
    RunFor(2.5f);
    EXPECT_EQ(w.WorkerState(), EnumWorkerState::Idle);
    EXPECT_EQ(Carried(w), 0);
}

TEST_F(WorkerTest, AWorkerWhoseLastPickFindsNothingBoxesWhatItCarries) {
    Start();
    Worker& w = HireFirst();
    Eggs({9.0f, 0, -29.0f}, 2);
    ASSERT_TRUE(WaitState(w, EnumWorkerState::Pick, 10.f));
    // Laid while it bends down, so the random choice of egg cannot pick this one first.
    EggEntity* far = Egg({11.5f, 0, -25.0f});
    // Two picked, room left, one egg elsewhere: off to it.
    ASSERT_TRUE(WaitState(w, EnumWorkerState::WalkToPick, 3.5f));
    EXPECT_EQ(Carried(w), 2);
    ASSERT_TRUE(WaitState(w, EnumWorkerState::Pick, 10.f));
    // Gone while it bends down for it.
    far->Collect(true);
    ASSERT_TRUE(WaitState(w, EnumWorkerState::WalkToBox, 3.5f));
    EXPECT_EQ(Carried(w), 2);
}

TEST_F(WorkerTest, EggsTakenByWorkersCountButGiveNoExperience) {
    Start();
    Worker& w = HireFirst();
    const double exp = GameMgr::Instance().Exp().Value();
    const double collected = EggEntity::CollectEggCount().Value();
    Eggs({9.5f, 0, -29.0f}, 3);
    ASSERT_TRUE(WaitState(w, EnumWorkerState::WalkToBox, 15.f));
    EXPECT_EQ(GameMgr::Instance().Exp().Value(), exp);
    EXPECT_EQ(EggEntity::CollectEggCount().Value(), collected + 3);
}

}  // namespace
}  // namespace game
