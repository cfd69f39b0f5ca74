/*
 * Checks the JSON snapshot that WriteFarmState adds to an object supplied by the caller. One test
 * asks for it before the farm has started; the other fills a farm through ChickenMgr, then
 * compares counts, list order, positions and levels with what was put in.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/farm/ChickenFarm.h"
#include "game/farm/FarmState.h"

namespace game {
namespace {

using testing::ChickenFarm;

class FarmStateTest : public ChickenFarm {};

TEST_F(FarmStateTest, NothingIsWrittenBeforeTheFarmStarts) {
    NewRun();
    nlohmann::json state = nlohmann::json::object();
    WriteFarmState(state);
    EXPECT_TRUE(state.empty());
}

TEST_F(FarmStateTest, TheFarmIsReportedInFarmOrderWithStateNames) {
    SkipFirstStart();
    ChickenMgr& m = Start();
    m.CreateChicken(2, {8.f, 0.f, -27.f}, {0.f, 0.f, 0.f});
    m.CreateChicken(5, {10.f, 0.f, -26.f}, {0.f, 0.f, 0.f})->Drag(true);
    m.CreateCoopEgg(2, 40, {9.f, 0.f, -28.f}, {0.f, 0.f, 0.f});
    m.CreateCoopEgg(1, 10, {7.f, 0.f, -25.f}, {0.f, 0.f, 0.f});
    m.ReadyHatchChicken(3);
    m.CreateFreeChickenBox();
    m.GetChickenData(5)->LevelUp(4);

    nlohmann::json state = nlohmann::json::object();
    WriteFarmState(state);
    EXPECT_EQ(state["highestType"], 5);
    // Counts more than the placed entities: 2 chickens + 1 queued hatchling + 1 free box = 4,
    // while the chickens array holds 2.
    EXPECT_EQ(state["chickenCount"], 4);
    EXPECT_EQ(state["hatchQueue"], nlohmann::json::array({3}));
    EXPECT_EQ(state["gifts"], nlohmann::json::array({1}));
    ASSERT_EQ(state["chickens"].size(), 2u);
    EXPECT_EQ(state["chickens"][0]["type"], 2);
    EXPECT_EQ(state["chickens"][0]["state"], "Idle");
    EXPECT_EQ(state["chickens"][1]["state"], "Merge");
    EXPECT_NEAR(state["chickens"][1]["x"].get<double>(), 10.0, 1e-5);
    EXPECT_NEAR(state["chickens"][1]["z"].get<double>(), -26.0, 1e-5);
    ASSERT_EQ(state["eggs"].size(), 2u);
    // The type 2 egg was created first and stays first, so the list keeps creation order instead
    // of sorting by type.
    EXPECT_EQ(state["eggs"][0]["value"], 40.0);
    EXPECT_EQ(state["eggs"][1]["type"], 1);
    EXPECT_EQ(state["boxEggs"], 0);
    EXPECT_EQ(state["packedBoxes"], 0);
    EXPECT_EQ(state["boxValue"], 0.0);
    EXPECT_DOUBLE_EQ(state["earnPerSec"].get<double>(), m.GetEarnPerSec());
    ASSERT_EQ(state["chickenLevels"].size(), 20u);
    // Indexed by type minus one: type 5 sits at index 4.
    EXPECT_EQ(state["chickenLevels"][4], 4);
    EXPECT_EQ(state["chickenLevels"][0], 0);
}

}  // namespace
}  // namespace game
