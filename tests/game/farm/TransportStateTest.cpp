/*
 * Checks the JSON that WriteTransportState adds for workers and truck, once without managers and
 * once in a running farm with one hired worker and one egg.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/farm/TransportState.h"
#include "game/farm/TransportTestFarm.h"
#include "game/farm/WorkerData.h"

namespace game {
namespace {

using testing::TransportFarmTest;

TEST(TransportStateEmptyTest, WritesNothingWithoutTheManagers) {
    // A bare World, with no farm scene and no StartGame.
    engine::World world(engine::WorldOptions::Quiet());
    nlohmann::json state = nlohmann::json::object();
    WriteTransportState(state);
    EXPECT_EQ(state, nlohmann::json::object());
}

class TransportStateTest : public TransportFarmTest {};

TEST_F(TransportStateTest, ReportsEveryWorkerAndTheTruckCycle) {
    Start();
    ASSERT_TRUE(WorkerMgr::Instance().WorkerDataList()[0]->TryUnlock());
    Egg({9.5f, 0, -29.0f});
    // Long enough for the worker to notice the egg, walk to it and bend down, so its state reads
    // "Pick".
    RunFor(6.f);

    nlohmann::json state;
    WriteTransportState(state);
    const auto& workers = state.at("workers");
    ASSERT_EQ(workers.size(), WorkerMgr::Instance().WorkerDataList().size());
    EXPECT_EQ(workers[0],
              (nlohmann::json{{"id", 0}, {"level", 1}, {"unlocked", true}, {"state", "Pick"}}));
    // A worker not yet hired has no state to report, hence null.
    EXPECT_EQ(workers[1],
              (nlohmann::json{{"id", 1}, {"level", 1}, {"unlocked", false}, {"state", nullptr}}));

    const auto& truck = state.at("truck");
    EXPECT_FLOAT_EQ(truck.at("x").get<float>(), 30.f);
    // The tolerance is just over one frame of 0.05 s.
    EXPECT_NEAR(truck.at("timer").get<float>(), 6.f, 0.06f);
    EXPECT_EQ(truck.at("counting"), true);
}

}  // namespace
}  // namespace game
