/*
 * Exercises the LocalBind value types, which hold a value in memory, notify their listeners on
 * SetValue and then write to LocalDataBuffer under their key. A GameTestWorld built over a
 * MemoryPreferenceStore stands behind the static buffer calls, so values reach the store only
 * after SaveAll. Watcher turns notifications into strings, which lets a test compare order and
 * arguments in one vector. The cases cover reading at construction, listener order, edits during a
 * notification, exceptions, and the rule that a key is bound once per world.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/GameTestWorld.h"
#include "game/core/KorvelException.h"
#include "game/persistence/LocalBindValue.h"
#include "game/persistence/LocalDataBuffer.h"
#include "platform/MemoryPreferenceStore.h"

namespace game {
namespace {

// Notes what its listeners receive.
struct Watcher {
    std::vector<std::string> calls;
    void OnValue(const int& v) { calls.push_back("value " + std::to_string(v)); }
    void OnStep(const int& o, const int& n) {
        calls.push_back("step " + std::to_string(o) + "->" + std::to_string(n));
    }
};

class LocalBindValueTest : public ::testing::Test {
  protected:
    // Declared before the world that takes its address: members are destroyed in reverse order, so
    // the store is still there while the world goes away.
    platform::MemoryPreferenceStore store;
    testing::GameTestWorld w{&store};
};

TEST_F(LocalBindValueTest, ExecuteNowCallsOnlyTheNewListener) {
    LocalBindIntValue level("GameLevel", 7);
    Watcher first, second;
    level.AddListener(&first, &Watcher::OnValue, false);
    // With true the listener runs at once inside AddListener, and listeners already registered
    // stay silent. A two-argument listener has no earlier value to report at that point, so it
    // gets the current one twice, as "step 7->7".
    level.AddListener(&second, &Watcher::OnValue, true);
    level.AddListener(&second, &Watcher::OnStep, true);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, (std::vector<std::string>{"value 7", "step 7->7"}));
}

// OnStep is registered first, yet "value 8" is expected before "step 3->8": one-argument listeners
// all run before two-argument ones, whatever the order of registration.
TEST_F(LocalBindValueTest, EverySetNotifiesNewThenDifferenceThenWrites) {
    LocalBindIntValue level("GameLevel", 3);
    Watcher watcher;
    level.AddListener(&watcher, &Watcher::OnStep);
    level.AddListener(&watcher, &Watcher::OnValue);
    // A lambda has no object and method to identify it, so it is registered under an explicit id
    // token. It looks into the buffer in the middle of the notification: "not yet" on the first
    // set, "written" on the second because the first set's write is there by then.
    level.AddListener(engine::CallbackId::Token(this), [&](const int&) {
        // The write comes after every listener.
        watcher.calls.push_back(LocalDataBuffer::HasKey("GameLevel") ? "written" : "not yet");
    });
    level.SetValue(8);
    level.SetValue(8);  // the same value again still notifies and writes
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"value 8", "not yet", "step 3->8", "value 8",
                                                       "written", "step 8->8"}));
    EXPECT_EQ(LocalDataBuffer::GetInt("GameLevel", 0), 8);
}

TEST_F(LocalBindValueTest, KeylessValueIsNeverStored) {
    LocalBindIntValue plain(1);
    plain.SetValue(5);
    EXPECT_EQ(plain.Value(), 5);
    EXPECT_FALSE(plain.needLocalSave());
    // SaveAll pushes whatever the buffer holds, so an empty store afterwards shows that the set
    // never reached the buffer.
    LocalDataBuffer::SaveAll();
    EXPECT_EQ(store.Size(), 0u);
}

TEST_F(LocalBindValueTest, StartsFromTheStoreAndWritesNothingUntilSet) {
    // Has to be in the store before total is constructed, because the constructor does the
    // reading: 12 wins over the default 0, while highest finds no key and keeps its default 1.
    store.SetInt("TotalCreateChickenCount", 12);
    LocalBindIntValue total("TotalCreateChickenCount", 0);
    LocalBindIntValue highest("ChickenHighest", 1);
    EXPECT_EQ(total.Value(), 12);
    EXPECT_EQ(highest.Value(), 1);
    LocalDataBuffer::SaveAll();
    EXPECT_FALSE(store.HasKey("ChickenHighest"));
    // Setting the value it already has still counts as a write. This is what makes the key appear
    // in the store after the next SaveAll, although 1 was also the default.
    highest.SetValue(1);
    LocalDataBuffer::SaveAll();
    EXPECT_EQ(store.GetInt("ChickenHighest", 0), 1);
}

TEST_F(LocalBindValueTest, AKeyIsBoundOncePerWorldWhateverTheType) {
    LocalBindDoubleValue coin("GameCoin", 0);
    try {
        // The key was claimed by a double, and a bool asking for it still throws, so the check
        // goes by key alone. FAIL is reached only if the constructor returns.
        LocalBindBoolValue again("GameCoin", false);
        FAIL() << "no exception";
    } catch (const KorvelException& e) {
        EXPECT_STREQ(e.what(), "the key:[GameCoin] has be used!");
    }
    LocalBindIntValue keyless(3);  // keyless values take no key
    // The first coin is still in scope, so its key becomes free through the new world and not
    // through the destruction of the value.
    testing::GameTestWorld next(&store);
    EXPECT_NO_THROW(LocalBindDoubleValue("GameCoin", 0));
}

TEST_F(LocalBindValueTest, ListenersChangedDuringANotificationCountFromTheNextSet) {
    LocalBindIntValue value("v", 0);
    Watcher late, removed;
    struct Editor {
        LocalBindIntValue* value;
        Watcher* late;
        Watcher* removed;
        // Edits the listener list while SetValue is going through it. The running round keeps the
        // listeners it started with.
        void OnValue(const int&) {
            value->AddListener(late, &Watcher::OnValue);
            value->RemoveListener(removed, &Watcher::OnValue);
        }
    } editor{&value, &late, &removed};
    // Editor is registered ahead of removed, so the removal happens before removed has had its
    // turn. It still gets "value 1", and late, added in the same round, gets nothing until "value
    // 2".
    value.AddListener(&editor, &Editor::OnValue);
    value.AddListener(&removed, &Watcher::OnValue);
    value.SetValue(1);
    EXPECT_TRUE(late.calls.empty());
    EXPECT_EQ(removed.calls, (std::vector<std::string>{"value 1"}));
    value.RemoveListener(&editor, &Editor::OnValue);
    value.SetValue(2);
    EXPECT_EQ(late.calls, (std::vector<std::string>{"value 2"}));
    EXPECT_EQ(removed.calls.size(), 1u);
}

TEST_F(LocalBindValueTest, AListenerAddedTwiceIsCalledTwiceAndRemovedOneAtATime) {
    LocalBindIntValue value(0);
    Watcher watcher;
    value.AddListener(&watcher, &Watcher::OnValue);
    value.AddListener(&watcher, &Watcher::OnValue);
    value.SetValue(1);
    // Takes away one of the two registrations, so 2 is reported once where 1 was reported twice.
    // The next removal takes the last one, and 3 is reported to nobody.
    value.RemoveListener(&watcher, &Watcher::OnValue);
    value.SetValue(2);
    value.RemoveListener(&watcher, &Watcher::OnValue);
    value.RemoveListener(&watcher, &Watcher::OnValue);  // not there: nothing
    value.SetValue(3);
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"value 1", "value 1", "value 2"}));
}

// SetValue stores the new value before notifying and lets a listener's exception through. After
// the throw the value in memory is 4, while the later listener and the buffer have not seen it.
TEST_F(LocalBindValueTest, ThrowingListenerStopsTheRestAndTheWrite) {
    LocalBindIntValue value("GameDiamond", 0);
    Watcher after;
    value.AddListener(engine::CallbackId::Token(this),
                      [](const int&) { throw std::runtime_error("listener failed"); });
    value.AddListener(&after, &Watcher::OnValue);
    EXPECT_THROW(value.SetValue(4), std::runtime_error);
    EXPECT_EQ(value.Value(), 4);
    EXPECT_TRUE(after.calls.empty());
    EXPECT_FALSE(LocalDataBuffer::HasKey("GameDiamond"));
}

TEST_F(LocalBindValueTest, StringAndDoubleValuesNotifyWithTheirValues) {
    LocalBindStringValue name("name", "a");
    LocalBindDoubleValue coin("coin", 1.5);
    std::vector<std::string> seen;
    name.AddDifferenceListener(
        engine::CallbackId::Token(this),
        [&](const std::string& o, const std::string& n) { seen.push_back(o + ">" + n); });
    coin.AddListener(
        engine::CallbackId::Token(this),
        [&](const double& v) { seen.push_back(std::to_string(v)); }, true);
    // coin's listener was added with true, so "1.500000" is already in seen before this first set.
    // std::to_string prints six decimals, hence "6.500000" for 1.5 + 5.
    name.SetValue("b");
    coin.SetValue(coin.Value() + 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"1.500000", "a>b", "6.500000"}));
    EXPECT_EQ(LocalDataBuffer::GetDouble("coin", 0), 6.5);
}

}  // namespace
}  // namespace game
