/*
 * Sets the game clock by hand and checks what the time keeper derives from it: first login, open
 * and leave times, active days, the offline span, played seconds and time stamps. Most tests start
 * a run at a chosen moment, then lose and regain focus or restart, since those are the points at
 * which a day can be counted. The persistence checks end the run first and then read the store
 * directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/Send.h"
#include "game/economy/EconomyTestWorld.h"
#include "game/economy/TimeMgr.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {
namespace {

using engine::DateTime;
using testing::GameRun;
using testing::GameRunTest;

// Moments are all in March 2024, so the day number alone tells two dates apart.
DateTime At(int day, int hour, int minute, int second = 0) {
    return DateTime::FromCivil(2024, 3, day, hour, minute, second);
}

class TimeMgrTest : public GameRunTest {
  protected:
    TimeMgr& time() { return TimeMgr::Instance(); }
    void SetNow(const DateTime& now) { run().world().clock().SetFixed(now); }
};

TEST_F(TimeMgrTest, FirstStartMakesNowTheFirstLoginAndHasNoOfflineSpan) {
    StartRun(At(10, 12, 0));
    EXPECT_EQ(time().FirstLoginTime(), At(10, 12, 0));
    EXPECT_EQ(time().OpenGameTime(), At(10, 12, 0));
    EXPECT_EQ(time().GameTimePerDaySaveTime(), At(10, 12, 0));
    EXPECT_EQ(time().ActiveDays(), 1);
    EXPECT_EQ(time().GameTimePerDay(), 0);
    // Until the player has left once, the leave time is the largest date-time, not stored.
    EXPECT_EQ(time().LeaveGameTime(), DateTime::MaxValue());
    // Now minus a leave time at the far end of the calendar is negative, so a caller can tell that
    // there was no absence.
    EXPECT_LT(time().GetOfflineSeconds(), 0);
    EXPECT_FALSE(LocalDataBuffer::HasKey(TimeMgr::kLeaveGameTimeKey));

    // Quitting records the leave time, which is why the store holds one below although the running
    // game had none.
    EndRun();
    EXPECT_EQ(store.GetString(TimeMgr::kFirstLoginTimeKey, ""), "2024-03-10 12:00:00");
    EXPECT_EQ(store.GetString(TimeMgr::kOpenGameTimeKey, ""), "2024-03-10 12:00:00");
    EXPECT_EQ(store.GetString(TimeMgr::kLeaveGameTimeKey, ""), "2024-03-10 12:00:00");
    EXPECT_EQ(store.GetInt(TimeMgr::kGameTimePerDayKey, -1), 0);
}

// One absence: when the player left, when they came back, and the active days expected afterwards,
// counting the first day as 1.
struct ReturnCase {
    const char* name;
    DateTime left;
    DateTime back;
    int activeDays;
};

// What matters is the calendar day and not the length of the absence: 20 minutes across midnight
// add a day, almost 16 hours within one day add none, and three days away add one.
const ReturnCase kReturns[] = {
    {"just past midnight", At(10, 23, 50), At(11, 0, 10), 2},
    {"later the same day", At(10, 8, 0), At(10, 23, 59, 59), 1},
    {"three days later: still one day more", At(10, 10, 0), At(13, 10, 0), 2},
};

TEST_F(TimeMgrTest, ReturningOnAnotherDayCountsOneActiveDay) {
    for (const ReturnCase& c : kReturns) {
        SCOPED_TRACE(c.name);
        // The run of the previous case has to end before the store is emptied, because quitting
        // writes to it and would leave old times behind for the next case.
        EndRun();
        store.DeleteAll();
        StartRun(c.left);
        // Losing focus marks the moment of leaving; the clock then jumps while the game is away,
        // and regaining focus does the comparison of days.
        run().world().SendFocus(false);
        SetNow(c.back);
        run().world().SendFocus(true);
        EXPECT_EQ(time().ActiveDays(), c.activeDays);
        EXPECT_EQ(time().GetOfflineSeconds(), engine::SecondsBetween(c.back, c.left));
    }
}

TEST_F(TimeMgrTest, ARestartOnAnotherDayCountsOneActiveDay) {
    for (const ReturnCase& c : kReturns) {
        SCOPED_TRACE(c.name);
        EndRun();
        store.DeleteAll();
        StartRun(c.left);
        StartRun(c.back);  // the first run quits on the way
        EXPECT_EQ(time().ActiveDays(), c.activeDays);
        EXPECT_EQ(time().GetOfflineSeconds(), engine::SecondsBetween(c.back, c.left));
        EXPECT_EQ(time().FirstLoginTime(), c.left);
    }
}

TEST_F(TimeMgrTest, PlayingAcrossMidnightWaitsForTheNextOpen) {
    int changes = 0;
    StartRun(At(10, 23, 59));
    Send::RegisterMsg(SendType::ActiveDaysChange,
                      {engine::CallbackId::Token(this), [&](const MsgPayload&) { ++changes; }});
    // 240 frames of half a second carry the clock from 23:59 to 00:01.
    run().Frames(240, 0.5f);  // two minutes: into the next day
    EXPECT_EQ(run().world().clock().Now().Day(), 11);
    EXPECT_EQ(time().ActiveDays(), 1);
    // Focus goes and returns without the clock moving, so the added day comes from the open time
    // of the 10th and not from the length of the break.
    run().world().SendFocus(false);
    run().world().SendFocus(true);
    EXPECT_EQ(time().ActiveDays(), 2);
    EXPECT_EQ(changes, 1);
}

// Counts the last-seen writes, which go to the store at once.
class CountingStore : public platform::MemoryPreferenceStore {
  public:
    // Counts the one key and passes every write on, so the store still behaves as usual.
    void SetString(const std::string& key, const std::string& value) override {
        if (key == TimeMgr::kLastUploadTimeKey) ++lastSeenWrites;
        MemoryPreferenceStore::SetString(key, value);
    }
    int lastSeenWrites = 0;
};

TEST(TimeMgrRunning, TenMinutesCountFewerPlayedSecondsAndNineteenLastSeenWrites) {
    // Declared before the run, so that it outlives the run writing to it.
    CountingStore counting;
    GameRun run(counting);
    run.world().clock().SetFixed(At(10, 12, 0));
    ASSERT_TRUE(run.Start());
    double before = TimeMgr::Instance().GameTotalTime();
    run.Frames(36000, 1.0f / 60);
    // Each counted second drops the excess over one second, so it lasts 61 frames.
    EXPECT_EQ(TimeMgr::Instance().GameTotalTime() - before, 590);
    EXPECT_EQ(counting.lastSeenWrites, 19);
    EXPECT_EQ(counting.GetString(TimeMgr::kLastUploadTimeKey, ""),
              TimeMgr::Instance().LastUploadTime().ToText());
}

TEST_F(TimeMgrTest, StoredTimesThatDoNotParseCountAsMissing) {
    // Three ways to be unreadable: plain words, a well-formed text for a day February never has,
    // and an empty text.
    store.SetString(TimeMgr::kFirstLoginTimeKey, "last Tuesday");
    store.SetString(TimeMgr::kOpenGameTimeKey, "2024-02-30 10:00:00");
    store.SetString(TimeMgr::kLeaveGameTimeKey, "");
    store.SetInt(TimeMgr::kActiveDaysKey, 4);
    StartRun(At(10, 12, 0));
    EXPECT_EQ(time().FirstLoginTime(), At(10, 12, 0));  // this start is the first login again
    EXPECT_EQ(time().ActiveDays(), 4);                  // an unreadable open time is today
    EXPECT_EQ(time().LeaveGameTime(), DateTime::MaxValue());
    // Silently: a broken text is just a missing one.
    EXPECT_EQ(run().test().Count(engine::LogLevel::Warning, "TimeMgr") +
                  run().test().Count(engine::LogLevel::Error, "TimeMgr"),
              0);
    EndRun();
    EXPECT_EQ(store.GetString(TimeMgr::kFirstLoginTimeKey, ""), "2024-03-10 12:00:00");
}

TEST_F(TimeMgrTest, TheDailyTimeIsReadFromTheStoreItself) {
    // The value is put in the store before the run exists, and with no open time beside it the 42
    // is still taken over.
    store.SetInt(TimeMgr::kGameTimePerDayKey, 42);
    StartRun(At(10, 12, 0));
    EXPECT_EQ(time().GameTimePerDay(), 42);
}

TEST(TimeStamps, CountFromTheEpochInUtcOrLocalTime) {
    testing::GameTestWorld w;
    // One hour east of UTC: local 01:00:10.5 on the first day is 00:00:10.5 UTC.
    w.world.clock().SetFixed(DateTime::FromCivil(1970, 1, 1, 1, 0, 10).AddSeconds(0.5), 3600);
    // Whole seconds are rounded with halves going to the even neighbour, so 10.5 gives 10 and, one
    // second later, 11.5 gives 12. The argument false asks for milliseconds, and no argument for
    // seconds with their fraction.
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), 10);  // 10.5 to even
    EXPECT_EQ(TimeMgr::GetTimeStamp(false), 10500);
    EXPECT_EQ(TimeMgr::GetTimeStamp(), 10.5);
    EXPECT_EQ(TimeMgr::GetDateTimeStamp(true), 0);  // local midnight, no conversion
    w.world.clock().AddOffset(1.0);
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), 12);  // 11.5 to even

    w.world.clock().SetFixed(DateTime::FromCivil(1970, 1, 2, 5, 0, 0), 3600);
    // The date's own midnight is counted as it stands: 2 January gives a full 86400. Taking off
    // the hour of offset would give 82800.
    EXPECT_EQ(TimeMgr::GetDateTimeStamp(true), 86400);
    EXPECT_EQ(TimeMgr::GetDateTimeStamp(false), 86400000);

    struct Case {
        const char* text;
        DateTime expected;
        bool warns;
    };
    // The epoch in local time, 01:00 at an offset of one hour. Texts that are not a whole number
    // fall back to it with a warning, including one with too many digits for 64 bits.
    const DateTime localEpoch = DateTime::FromCivil(1970, 1, 1, 1, 0, 0);
    const Case cases[] = {
        {"12", DateTime::FromCivil(1970, 1, 1, 1, 0, 12), false},
        {"-3600", DateTime::FromCivil(1970, 1, 1, 0, 0, 0), false},
        {"1.5", localEpoch, true},
        {"", localEpoch, true},
        {"99999999999999999999", localEpoch, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so the count below belongs to this text alone.
        w.world.log().ClearCaptured();
        EXPECT_EQ(TimeMgr::GetDateTime(std::string(c.text)), c.expected);
        EXPECT_EQ(w.Count(engine::LogLevel::Warning, "TimeMgr"), c.warns ? 1 : 0);
    }
    // The integer overload: one day after the epoch, shown in local time.
    EXPECT_EQ(TimeMgr::GetDateTime(int64_t{86400}), DateTime::FromCivil(1970, 1, 2, 1, 0, 0));
}

}  // namespace
}  // namespace game
