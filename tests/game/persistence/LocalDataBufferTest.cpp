/*
 * Pins down the two ways to persist a value. LocalDataBuffer caches reads and writes in a map per
 * type and reaches the store only on a save, while LocalSave goes straight to the store and
 * flushes on every set. Both are static and work on the current GameTestWorld, so building another
 * world in a test redirects the calls to it. The cases also fix the stored forms: bools as the int
 * 1, doubles as text of up to fifteen digits.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameTestWorld.h"
#include "game/core/Send.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/persistence/LocalDataBufferDriver.h"
#include "game/persistence/LocalSave.h"
#include "platform/MemoryPreferenceStore.h"

namespace game {
namespace {

class LocalDataBufferTest : public ::testing::Test {
  protected:
    platform::MemoryPreferenceStore store;  // outlives the World, like the host's
    testing::GameTestWorld w{&store};
};

TEST_F(LocalDataBufferTest, WritesStayInTheCacheUntilSaved) {
    LocalDataBuffer::SetInt("GameLevel", 4);
    LocalDataBuffer::SetDouble("GameCoin", 12.5);
    LocalDataBuffer::SetString("OpenGameTimeKey", "2024-01-02 03:04:05");
    LocalDataBuffer::SetBool("hasCreateDefChicken", true);
    LocalDataBuffer::SetFloat("boost", 2.5f);
    EXPECT_EQ(LocalDataBuffer::GetInt("GameLevel", 1), 4);
    EXPECT_EQ(LocalDataBuffer::GetDouble("GameCoin", 0), 12.5);
    EXPECT_EQ(store.Size(), 0u);

    // Writes the five cached values with a single flush. The checks below read the raw store,
    // where the double is the text "12.5" and the bool is an int.
    LocalDataBuffer::SaveAll();
    EXPECT_EQ(store.GetInt("GameLevel", 0), 4);
    EXPECT_EQ(store.GetString("GameCoin", ""), "12.5");
    EXPECT_EQ(store.GetString("OpenGameTimeKey", ""), "2024-01-02 03:04:05");
    EXPECT_EQ(store.GetInt("hasCreateDefChicken", 0), 1);
    EXPECT_EQ(store.GetFloat("boost", 0), 2.5f);
    EXPECT_EQ(store.FlushCount(), 1);
}

TEST_F(LocalDataBufferTest, FirstReadCachesLaterDirectWritesAreNotSeen) {
    store.SetInt("Task_id3", 2);
    EXPECT_EQ(LocalDataBuffer::GetInt("Task_id3", 0), 2);
    // Changes the store behind the buffer's back. The buffer keeps answering 2 from its cache, so
    // a key should not be written through both classes in the same run.
    LocalSave::SetInt("Task_id3", 9);
    EXPECT_EQ(LocalDataBuffer::GetInt("Task_id3", 0), 2);
}

TEST_F(LocalDataBufferTest, DefaultOnlyReadIsNeverWritten) {
    // The default is handed back without becoming a value of the key: HasKey stays false and a
    // save leaves the store untouched.
    EXPECT_EQ(LocalDataBuffer::GetInt("missing", 7), 7);
    EXPECT_FALSE(LocalDataBuffer::HasKey("missing"));
    LocalDataBuffer::SaveAll();
    EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(LocalDataBufferTest, StoredFormsReadBack) {
    struct Case {
        const char* name;
        // Puts the raw form into the store; check then reads it through the buffer. The default
        // passed in check differs from the stored value, so the result tells whether the store or
        // the default was used.
        void (*put)(platform::MemoryPreferenceStore&);
        bool (*check)();
    };
    // Only 1 reads as true, so 2 gives false even with a default of true. Numbers are not
    // converted between types: an int key read as a float yields the default 1.5. An object key is
    // looked up by its text, 42 as "42".
    const Case cases[] = {
        {"bool stored as 2 reads false", [](auto& s) { s.SetInt("b", 2); },
         [] { return LocalDataBuffer::GetBool("b", true) == false; }},
        {"bool stored as 1 reads true", [](auto& s) { s.SetInt("b", 1); },
         [] { return LocalDataBuffer::GetBool("b", false); }},
        {"double in exponent form", [](auto& s) { s.SetString("d", "1E+20"); },
         [] { return LocalDataBuffer::GetDouble("d", 0) == 1e20; }},
        {"double text that is no number reads the default",
         [](auto& s) { s.SetString("d", "12,5"); },
         [] { return LocalDataBuffer::GetDouble("d", 3) == 3; }},
        {"int key read as float gives the default", [](auto& s) { s.SetInt("i", 5); },
         [] { return LocalDataBuffer::GetFloat("i", 1.5f) == 1.5f; }},
        {"object key uses its text form", [](auto& s) { s.SetInt("42", 6); },
         [] { return LocalDataBuffer::GetInt(42, 0) == 6; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryPreferenceStore s;
        // The fixture's world is still alive, but the static calls now go to this newer one with
        // its own store and empty cache, so a key used by an earlier case is read afresh.
        testing::GameTestWorld fresh(&s);
        // Filling the store after the world was built is early enough, because the buffer reads a
        // key only when it is first asked for.
        c.put(s);
        EXPECT_TRUE(c.check());
    }
}

TEST_F(LocalDataBufferTest, UnparsableDoubleIsReportedOnce) {
    store.SetString("GameCoin", "lots");
    EXPECT_EQ(LocalDataBuffer::GetDouble("GameCoin", 10), 10);
    // The first read cached its default of 10, so the new default of 20 is ignored and the text is
    // not parsed again, which is why there is only one warning.
    EXPECT_EQ(LocalDataBuffer::GetDouble("GameCoin", 20), 10);  // cached
    EXPECT_EQ(w.Count(engine::LogLevel::Warning, "GameCoin is not a number"), 1);
}

// Fifteen significant digits are kept: 0.1 + 0.2, really 0.30000000000000004, becomes "0.3", and
// 123456789.123456789 keeps nine digits before the point and six after it.
TEST_F(LocalDataBufferTest, DoubleKeepsFifteenDigitsThroughTheStore) {
    LocalDataBuffer::SetDouble("GameCoin", 0.1 + 0.2);
    LocalDataBuffer::SetDouble("GameExp", 123456789.123456789);
    LocalDataBuffer::SaveAll();
    EXPECT_EQ(store.GetString("GameCoin", ""), "0.3");
    EXPECT_EQ(store.GetString("GameExp", ""), "123456789.123457");
    // The first world still has the unrounded doubles in its cache. A new world has to parse the
    // stored text, which is where the rounding shows.
    testing::GameTestWorld restarted(&store);
    EXPECT_EQ(LocalDataBuffer::GetDouble("GameCoin", 0), 0.3);
    EXPECT_EQ(LocalDataBuffer::GetDouble("GameExp", 0), 123456789.123457);
}

// One key can hold an int and a string side by side in the cache, and neither set disturbs the
// other. HasKey does not say which type was found.
TEST_F(LocalDataBufferTest, MapsAreSeparatePerType) {
    LocalDataBuffer::SetInt("shared", 3);
    LocalDataBuffer::SetString("shared", "three");
    EXPECT_EQ(LocalDataBuffer::GetInt("shared", 0), 3);
    EXPECT_EQ(LocalDataBuffer::GetString("shared", ""), "three");
    EXPECT_TRUE(LocalDataBuffer::HasKey("shared"));
}

TEST_F(LocalDataBufferTest, DeleteAllLeavesOnlyDefaults) {
    LocalDataBuffer::SetInt("GameLevel", 4);
    // Written past the buffer, so its disappearance shows that DeleteAll empties the store as well
    // as the cache.
    store.SetString("FirstLoginTimeKey", "then");
    LocalDataBuffer::SaveAll();
    LocalDataBuffer::DeleteAll();
    EXPECT_EQ(LocalDataBuffer::GetInt("GameLevel", 1), 1);
    EXPECT_EQ(LocalDataBuffer::GetString("FirstLoginTimeKey", "none"), "none");
    EXPECT_FALSE(LocalDataBuffer::HasKey("GameLevel"));
    EXPECT_EQ(store.Size(), 0u);
}

TEST_F(LocalDataBufferTest, FirstUseBringsTheFlusherAlong) {
    EXPECT_EQ(w.world.Find("LocalDataBufferDriver"), nullptr);
    // Even a read that finds nothing creates the driver. Without it nothing would flush the cache
    // on its own, so it has to exist from the first use.
    LocalDataBuffer::GetInt("x", 0);
    engine::GameObject* driver = w.world.Find("LocalDataBufferDriver");
    // ASSERT ends the test here, as the next line dereferences driver.
    ASSERT_NE(driver, nullptr);
    EXPECT_NE(driver->GetComponent<LocalDataBufferDriver>(), nullptr);
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::ShutDown), 1u);
}

TEST(LocalDataBufferFallbackTest, WithoutAStoreValuesLiveInMemory) {
    // No store is passed, so a memory fallback takes over. The buffer and LocalSave are both used,
    // yet the warning is given once.
    testing::GameTestWorld w;
    LocalDataBuffer::SetInt("GameLevel", 3);
    LocalDataBuffer::SaveAll();
    LocalSave::SetInt("RateCountKey", 2);
    EXPECT_EQ(LocalSave::GetInt("RateCountKey", 0), 2);
    EXPECT_EQ(w.Count(engine::LogLevel::Warning, "no preference store was provided"), 1);
}

TEST(LocalSaveTest, WritesAreDurableAtOnce) {
    platform::MemoryPreferenceStore store;
    testing::GameTestWorld w(&store);
    LocalSave::SetBool("HasRating", true);
    EXPECT_EQ(store.FlushCount(), 1);
    LocalSave::SetInt("RateCountKey", 3);
    LocalSave::SetString("LastUploadTimeKey", "now");
    LocalSave::SetFloat("volume", 0.5f);
    // Four setters, four flushes: LocalSave does not gather writes the way SaveAll does.
    EXPECT_EQ(store.FlushCount(), 4);
    EXPECT_TRUE(LocalSave::GetBool("HasRating", false));
    EXPECT_EQ(store.GetInt("HasRating", 0), 1);
    // LocalSave has no cache, so the direct change shows in the next read, and 2 counts as false
    // despite the default of true.
    store.SetInt("HasRating", 2);
    EXPECT_FALSE(LocalSave::GetBool("HasRating", true));
    EXPECT_TRUE(LocalSave::HasKey("volume"));
    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("volume"));
    EXPECT_EQ(LocalSave::GetInt("RateCountKey", -1), -1);
}

}  // namespace
}  // namespace game
