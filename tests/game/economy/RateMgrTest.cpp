/*
 * Checks when the rating prompt may appear: a minute after the start or after OpenGame, at most
 * five times, and not again once the player has agreed. Time passes only through Wait, which moves
 * the fixed clock without running frames. Calling Start again acts as a restart, because the store
 * is kept while the world is replaced.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/WallClock.h"
#include "game/GameTestWorld.h"
#include "game/core/Send.h"
#include "game/economy/RateMgr.h"
#include "platform/MemoryPreferenceStore.h"

namespace game {
namespace {

class RateMgrTest : public ::testing::Test {
  protected:
    RateMgrTest() { Start(); }

    // A run whose clock starts at a fixed time; the prompt's minute counts from here.
    void Start() {
        // The old world has to be gone before the new one is built over the same store.
        run.reset();
        run = std::make_unique<testing::GameTestWorld>(&store);
        run->world.clock().SetFixed(engine::DateTime::FromCivil(2024, 5, 1, 8, 0, 0));
        RateMgr::Instance().Init();
    }
    void Wait(double seconds) { run->world.clock().Advance(seconds); }
    RateMgr& rate() { return RateMgr::Instance(); }

    platform::MemoryPreferenceStore store;
    std::unique_ptr<testing::GameTestWorld> run;
};

TEST_F(RateMgrTest, NoPromptInTheFirstMinuteOfAStart) {
    Wait(30);
    EXPECT_FALSE(rate().IsTimeToOpen());
    rate().ShowRate();
    EXPECT_EQ(rate().RateCount(), 0);
    // 59 seconds in total, one short of the limit. The next second makes it 60, which is enough.
    Wait(29);
    rate().ShowRate();
    EXPECT_EQ(rate().RateCount(), 0);
    Wait(1);
    EXPECT_TRUE(rate().IsTimeToOpen());
    rate().ShowRate();
    EXPECT_EQ(rate().RateCount(), 1);
}

TEST_F(RateMgrTest, FivePromptsDeclinedExhaustThePromptForGood) {
    Wait(60);
    // Seven attempts with the minute already over; the last two are refused by the limit of five.
    for (int i = 0; i < 7; ++i) rate().ShowRate();
    EXPECT_EQ(rate().RateCount(), 5);
    EXPECT_EQ(store.GetInt("RateCountKey", 0), 5);  // written straight to the store
    Start();
    Wait(60);
    rate().ShowRate();
    EXPECT_EQ(rate().RateCount(), 5);
}

TEST_F(RateMgrTest, AgreeingOnceStopsEveryLaterPrompt) {
    Wait(60);
    rate().ShowRate();
    rate().Rate();
    EXPECT_TRUE(rate().HasRated());
    EXPECT_EQ(store.GetInt("HasRating", 0), 1);
    rate().ShowRate();
    EXPECT_EQ(rate().RateCount(), 1);
    Start();
    EXPECT_TRUE(rate().HasRated());
    Wait(60);
    rate().ShowRate();
    EXPECT_EQ(rate().RateCount(), 1);
}

TEST_F(RateMgrTest, ComingBackToTheGameStartsTheMinuteAgain) {
    Wait(120);
    Send::SendMsg(SendType::OpenGame);
    Wait(59);
    EXPECT_FALSE(rate().IsTimeToOpen());
    Wait(1);
    EXPECT_TRUE(rate().IsTimeToOpen());
}

TEST_F(RateMgrTest, TheManagerStopsFollowingOpenGameWhenItGoes) {
    ASSERT_EQ(Send::Instance().HandlerCount(SendType::OpenGame), 1u);
    run->world.Destroy(rate().gameObject());
    // Destroy only marks the object. The flush removes it, and with it the handler.
    run->world.FlushDestroyed();
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::OpenGame), 0u);
    Send::SendMsg(SendType::OpenGame);  // must not reach the gone manager
}

}  // namespace
}  // namespace game
