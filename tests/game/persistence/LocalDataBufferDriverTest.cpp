/*
 * Tests when values cached by LocalDataBuffer reach the preference store, and that they come back
 * in a later world. The first buffer call creates the LocalDataBufferDriver object, which flushes
 * on a timer, on pause, focus loss, quit, a ShutDown message and its own destruction. The restart
 * cases build one world after another over the same store or the same database file, so what the
 * second world reads can only have come through the store.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "game/GameTestWorld.h"
#include "game/core/Send.h"
#include "game/launch/GameBoot.h"
#include "game/launch/LaunchSteps.h"
#include "game/persistence/LocalBindValue.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/persistence/LocalDataBufferDriver.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/StorageTestSupport.h"

namespace game {
namespace {

// A value waiting in the cache, and what it takes to get it into the store.
TEST(LocalDataBufferDriverTest, FlushTriggers) {
    struct Case {
        const char* name;
        std::function<void(engine::World&)> act;
        // Expected number of store flushes. Above zero it also means that the cached GameLevel
        // must have arrived in the store.
        int flushes;
    };
    const Case cases[] = {
        {"30 seconds are not more than 30",
         [](auto& w) {
             // The timer has to exceed 30, and thirty one-second frames bring it to exactly 30, so
             // nothing is flushed.
             for (int i = 0; i < 30; ++i) w.Frame(1);
         },
         0},
        {"the frame past 30 seconds",
         [](auto& w) {
             for (int i = 0; i < 31; ++i) w.Frame(1);
         },
         1},
        {"one 31-second frame", [](auto& w) { w.Frame(31); }, 1},
        {"two minutes of frames",
         [](auto& w) {
             // A flush comes on frames 31, 62 and 93, since the timer restarts at 0 each time; the
             // next would be frame 124. Only the first has a value to write, so a timer flush is
             // counted even with nothing pending.
             for (int i = 0; i < 120; ++i) w.Frame(1);
         },
         3},
        {"pause", [](auto& w) { w.SendPause(true); }, 1},
        {"resume", [](auto& w) { w.SendPause(false); }, 0},
        {"focus loss", [](auto& w) { w.SendFocus(false); }, 1},
        {"focus gain", [](auto& w) { w.SendFocus(true); }, 0},
        {"quit", [](auto& w) { w.SendQuit(); }, 1},
        {"ShutDown", [](auto&) { Send::SendMsg(SendType::ShutDown); }, 1},
        {"driver destroyed",
         [](auto& w) {
             // Destroy only marks the object. FlushDestroyed carries the destruction out, and the
             // driver flushes as part of it.
             w.Destroy(w.Find("LocalDataBufferDriver"));
             w.FlushDestroyed();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store and world per case keep the flush count and the driver's timer from carrying
        // over. The counts are read before the world is destroyed, as that would flush too.
        platform::MemoryPreferenceStore store;
        testing::GameTestWorld w(&store);
        // Leaves a value pending and, as the first use of the buffer, also creates the driver that
        // the case acts on.
        LocalDataBuffer::SetInt("GameLevel", 5);
        w.world.Frame(0);  // the driver's first frame
        c.act(w.world);
        EXPECT_EQ(store.FlushCount(), c.flushes);
        EXPECT_EQ(store.HasKey("GameLevel"), c.flushes > 0);
    }
}

// The second left over from a 31-second frame is dropped: the timer goes to 0, not 1. With 1
// carried over, the thirty frames that follow would reach 31 and flush one frame too early.
TEST(LocalDataBufferDriverTest, LongFrameRestartsTheCountFromZero) {
    platform::MemoryPreferenceStore store;
    testing::GameTestWorld w(&store);
    LocalDataBuffer::SetInt("GameLevel", 5);
    w.world.Frame(31);
    auto* driver = w.world.Find("LocalDataBufferDriver")->GetComponent<LocalDataBufferDriver>();
    EXPECT_EQ(driver->timer, 0);
    w.Frames(30, 1);
    EXPECT_EQ(store.FlushCount(), 1);
    w.world.Frame(1);
    EXPECT_EQ(store.FlushCount(), 2);
}

TEST(LocalDataBufferDriverTest, FocusLossThroughLaunchSendsLeaveGameBeforeTheFlush) {
    platform::MemoryPreferenceStore store;
    testing::GameTestWorld w(&store);
    auto& steps = w.world.Service<LaunchSteps>();
    // Cleared before StartGame runs the launch, so the launch does not load tables.
    steps.loadTables = nullptr;
    StartGame(w.world);
    // Lets the launch get going. The 0.3 seconds stay far below the timer's limit, so the focus
    // loss is the only thing that can flush GameLevel.
    w.Frames(3, 0.1f);
    LocalDataBuffer::SetInt("GameLevel", 2);
    std::string seen;
    // Looks into the store at the moment LeaveGame arrives. "pending" shows that the handler runs
    // ahead of the flush, and the store holding 2 right after SendFocus shows that both happen
    // within that one call.
    Send::RegisterMsg(SendType::LeaveGame,
                      {engine::CallbackId::Token(&seen), [&](const MsgPayload&) {
                           seen = store.HasKey("GameLevel") ? "flushed" : "pending";
                       }});
    w.world.SendFocus(false);
    EXPECT_EQ(seen, "pending");
    EXPECT_EQ(store.GetInt("GameLevel", 0), 2);
}

// A restart is a new World over what the last one left in the store.
TEST(LocalDataBufferRestartTest, ValuesComeBackInTheNextWorld) {
    platform::MemoryPreferenceStore store;
    {
        testing::GameTestWorld first(&store);
        LocalBindDoubleValue coin("GameCoin", 0);
        LocalBindIntValue level("GameLevel", 1);
        LocalBindBoolValue unlocked("ChickenUnlock_Id2", false);
        LocalBindStringValue name("PlayerName", "");
        LocalBindFloatValue volume("Volume", 1);
        // The sum is 0.30000000000000004 as a double, but doubles are stored with fifteen digits,
        // so the next world reads exactly 0.3.
        coin.SetValue(0.1 + 0.2);
        level.SetValue(7);
        unlocked.SetValue(true);
        name.SetValue("Hen");
        volume.SetValue(0.25f);
        // Flushes the five values while the first world is still alive.
        first.world.SendFocus(false);
    }
    testing::GameTestWorld second(&store);
    // The defaults given here differ from the values set above, so a value that failed to come
    // back would show.
    LocalBindDoubleValue coin("GameCoin", 0);
    LocalBindIntValue level("GameLevel", 1);
    LocalBindBoolValue unlocked("ChickenUnlock_Id2", false);
    LocalBindStringValue name("PlayerName", "");
    LocalBindFloatValue volume("Volume", 1);
    EXPECT_EQ(coin.Value(), 0.3);
    EXPECT_EQ(level.Value(), 7);
    EXPECT_TRUE(unlocked.Value());
    EXPECT_EQ(name.Value(), "Hen");
    EXPECT_EQ(volume.Value(), 0.25f);
}

TEST(LocalDataBufferRestartTest, WorldGoingAwayFlushesWhatIsPending) {
    platform::MemoryPreferenceStore store;
    {
        testing::GameTestWorld first(&store);
        LocalDataBuffer::SetInt("GameDiamond", 30);
        // Far too short for the timer, and no pause, focus loss or save follows, which leaves the
        // end of the block, where the world is destroyed, as the only flush.
        first.world.Frame(0.1f);
    }
    EXPECT_EQ(store.GetInt("GameDiamond", 0), 30);
}

TEST(LocalDataBufferRestartTest, ValuesSurviveAReopenedFileStore) {
    // Declared first so that it is destroyed last, after the stores that have their file open in
    // it.
    platform::testing::TempFolder folder;
    std::string path = folder.File(platform::SqlitePreferenceStore::kFileName);
    {
        platform::SqlitePreferenceStore store(path);
        testing::GameTestWorld first(&store);
        LocalDataBuffer::SetDouble("GameCoin", 1e20);
        LocalDataBuffer::SetBool("HasRating", true);
        Send::SendMsg(SendType::ShutDown);
        EXPECT_FALSE(store.HasPendingChanges());
    }
    // The first store was closed at the end of the block, so these values are read back from the
    // file. The double was written as the text "1E+20".
    platform::SqlitePreferenceStore store(path);
    testing::GameTestWorld second(&store);
    EXPECT_EQ(LocalDataBuffer::GetDouble("GameCoin", 0), 1e20);
    EXPECT_TRUE(LocalDataBuffer::GetBool("HasRating", false));
    EXPECT_EQ(store.GetString("GameCoin", ""), "1E+20");
}

}  // namespace
}  // namespace game
