#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/WallClock.h"
#include "game/core/MsgPayload.h"
#include "game/core/Singleton.h"

namespace game {

// The game's wall-clock record: when it was last opened and left, the first login (the first
// day of play), on how many calendar days it was opened, the seconds played, and a last-seen
// time written every 30 seconds of running.
//
// A span of wall time is paid once: by the running farm (every frame it runs ends the unpaid
// span) or by the offline window, never both. On a desktop the farm keeps running while the
// window is merely unfocused, so a return from there offers nothing; minimised (no frames)
// or closed, the span is offered on the return and then used up.
//
// Date-times are stored as local "yyyy-MM-dd HH:mm:ss" text; a text that does not parse counts
// as absent. Every property setter writes at once: through the preference cache, except
// LastUploadTime, which goes straight to the platform store.
class TimeMgr : public SingletonComponent<TimeMgr> {
  public:
    static constexpr const char* kOpenGameTimeKey = "OpenGameTimeKey";
    static constexpr const char* kLeaveGameTimeKey = "LeaveGameTimeKey";
    static constexpr const char* kFirstLoginTimeKey = "FirstLoginTimeKey";
    static constexpr const char* kActiveDaysKey = "ActiveTimeKey";
    static constexpr const char* kGameTotalTimeKey = "GameTimeKey";
    static constexpr const char* kGameTotalTimeExAdKey = "GameTimeExAdKey";
    static constexpr const char* kGameTimePerDayKey = "GameTimePerDayKey";
    static constexpr const char* kGameTimePerDaySaveTimeKey = "GameTimePerDaySaveTimeKey";
    static constexpr const char* kLastUploadTimeKey = "LastUploadTimeKey";

    // InitData then InitMsg. Once per run; a second call is refused with a warning.
    void Init();
    // A played second each second of frames, a last-seen write each 30 seconds.
    void Tick();
    void Clear();
    bool isInit() const { return isInit_; }

    // Counts a new calendar day (one, however many passed) since the last open, then makes now
    // the open time.
    void RefreshOpenGameTime();
    // Seconds from OpenGameTime to now.
    double GetActiveTime() const;
    // What the offline earnings pay for, as of the latest OpenGame: seconds from the end of the
    // last span paid (by the running farm or by an earlier offer) to OpenGameTime. Negative on
    // a first start (LeaveGameTime is then the largest date-time).
    double GetOfflineSeconds() const { return offlineSeconds_; }
    // Where the unpaid span starts: the last frame the farm ran, the last return, or at
    // start-up the later of LeaveGameTime and LastUploadTime (a run killed without a leave).
    engine::DateTime UnpaidSince() const { return unpaidSince_; }

    engine::DateTime OpenGameTime() const { return openGameTime_; }
    void SetOpenGameTime(const engine::DateTime& value);
    engine::DateTime LeaveGameTime() const { return leaveGameTime_; }
    void SetLeaveGameTime(const engine::DateTime& value);
    engine::DateTime FirstLoginTime() const { return firstLoginTime_; }
    void SetFirstLoginTime(const engine::DateTime& value);
    int ActiveDays() const { return activeDays_; }
    // Also sends ActiveDaysChange.
    void SetActiveDays(int value);
    double GameTotalTime() const { return gameTotalTime_; }
    void SetGameTotalTime(double value);
    double GameTotalTimeExAd() const { return gameTotalTimeExAd_; }
    void SetGameTotalTimeExAd(double value);
    int GameTimePerDay() const { return gameTimePerDay_; }
    void SetGameTimePerDay(int value);
    engine::DateTime GameTimePerDaySaveTime() const { return gameTimePerDaySaveTime_; }
    void SetGameTimePerDaySaveTime(const engine::DateTime& value);
    engine::DateTime LastUploadTime() const { return lastUploadTime_; }
    void SetLastUploadTime(const engine::DateTime& value);

    // Whole calendar days from the date of `from` to the date of `to` (both at midnight).
    static int64_t WholeDaysBetween(const engine::DateTime& from, const engine::DateTime& to);

    // Time from 1970-01-01 00:00 to the current UTC time: seconds (bflag) or milliseconds,
    // rounded to the nearest, halves to even.
    static int64_t GetTimeStamp(bool bflag);
    // The same in seconds, unrounded.
    static double GetTimeStamp();
    // The local time of 1970-01-01 00:00 UTC plus the given seconds.
    static engine::DateTime GetDateTime(int64_t timeStamp);
    // The same from a text of whole seconds (an optional '-' and digits); other text is logged
    // and gives the local epoch.
    static engine::DateTime GetDateTime(std::string_view timeStamp);
    // Time from 1970-01-01 00:00 to today's local midnight, without time-zone conversion, in
    // seconds (bflag) or milliseconds.
    static int64_t GetDateTimeStamp(bool bflag);

  protected:
    void OnDestroy() override;

  private:
    void InitData();
    void InitMsg();
    void ClearMsg();
    void OnOpenGame(const MsgPayload& payload);
    void OnLeaveGame(const MsgPayload& payload);
    engine::DateTime Now() const;

    bool isInit_ = false;
    engine::DateTime openGameTime_;
    engine::DateTime leaveGameTime_;
    engine::DateTime firstLoginTime_;
    int activeDays_ = 1;
    double gameTotalTime_ = 0;
    double gameTotalTimeExAd_ = 0;
    int gameTimePerDay_ = 0;
    engine::DateTime gameTimePerDaySaveTime_;
    engine::DateTime lastUploadTime_;
    engine::DateTime unpaidSince_;
    double offlineSeconds_ = -1;

    float timer_ = 0;        // seconds towards the next played second
    float uploadTimer_ = 0;  // seconds towards the next last-seen write
};

}  // namespace game
