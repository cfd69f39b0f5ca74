/*
 * Checks that numbers loaded from the store are forced into the range belonging to their key, with
 * a warning in the log when that changes them. The limit applies on the way in, through
 * LocalDataBuffer as well as LocalSave, and a key without a range passes unchanged.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/GameTestWorld.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/persistence/LocalSave.h"
#include "platform/MemoryPreferenceStore.h"

namespace game {
namespace {

class StoredRangesTest : public ::testing::Test {
  protected:
    platform::MemoryPreferenceStore store;
    testing::GameTestWorld w{&store};
};

// The extremes a damaged save may hold come back inside each value's range, with a warning.
TEST_F(StoredRangesTest, ExtremeIntsAreClampedOnLoad) {
    struct Case {
        const char* key;
        int stored;
        int loaded;
    };
    const Case cases[] = {
        {"ChickenHighest", INT_MAX, 20},
        {"ChickenHighest", INT_MIN, 1},
        {"GameLevel", INT_MIN, 1},
        {"GameLevel", INT_MAX, 1000000},
        {"TotalHatchBuyCount", INT_MAX, 1000000000},
        {"TotalCreateChickenCount", -5, 0},
        {"ResearchData_Item3", INT_MAX, 1000000},
        {"WorkerData_Level0", INT_MIN, 0},
        {"chicken _type7", -1, 0},
        {"HatchDataBuyCount_type2", INT_MAX, 1000000000},
        {"GameDiamond", INT_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        // Both have to be emptied: ChickenHighest and GameLevel occur twice, and a cached result
        // of the first case would answer the second.
        store.DeleteAll();
        LocalDataBuffer::DeleteAll();
        store.SetInt(c.key, c.stored);
        // Drops the warnings of earlier cases, so the one found below belongs to this load.
        w.world.log().ClearCaptured();
        EXPECT_EQ(LocalDataBuffer::GetInt(c.key, 1), c.loaded);
        // Needed besides the value: ChickenHighest at INT_MIN loads as 1, which is also the
        // default passed in, and only the warning shows that a stored value was found and clamped.
        EXPECT_TRUE(w.world.log().CapturedContains(std::string("stored value of ") + c.key));
    }
}

TEST_F(StoredRangesTest, ValuesInRangeAndOtherKeysPassUnchanged) {
    // Exactly the upper limit, which is still allowed: 20 stays 20 without a warning.
    store.SetInt("ChickenHighest", 20);
    store.SetInt("GameLevel", 37);
    store.SetInt("SomeOtherKey", INT_MIN);
    store.SetString("GameCoin", "1E+20");
    store.SetInt("GameTimePerDayKey", 500);
    w.world.log().ClearCaptured();
    EXPECT_EQ(LocalDataBuffer::GetInt("ChickenHighest", 1), 20);
    EXPECT_EQ(LocalDataBuffer::GetInt("GameLevel", 1), 37);
    EXPECT_EQ(LocalDataBuffer::GetInt("SomeOtherKey", 0), INT_MIN);
    EXPECT_EQ(LocalDataBuffer::GetDouble("GameCoin", 0), 1e20);
    EXPECT_EQ(LocalSave::GetInt("GameTimePerDayKey", 0), 500);
    EXPECT_TRUE(w.world.log().Captured().empty());
}

TEST_F(StoredRangesTest, NegativeMoneyAndDirectReadsAreClampedToo) {
    store.SetString("GameCoin", "-1e308");
    store.SetInt("GameTimePerDayKey", -86400);
    // Clamped to the lower limit 0. The default 5 plays no part, because the stored text is a
    // valid number.
    EXPECT_EQ(LocalDataBuffer::GetDouble("GameCoin", 5), 0);
    EXPECT_EQ(LocalSave::GetInt("GameTimePerDayKey", 0), 0);
    EXPECT_EQ(LocalSave::GetInt("missing", 9), 9);
}

}  // namespace
}  // namespace game
