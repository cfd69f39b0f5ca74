/*
 * Keeps the player's time records: first login, last opening and leaving, days and seconds played,
 * and the point from which offline time is still unpaid. Init restores them and registers for
 * messages; OpenGame turns the unpaid span into an offline offer, LeaveGame stamps the leave time,
 * and Tick advances the counters. Setters change memory and storage together, most through
 * LocalDataBuffer, the last-seen time directly in LocalSave. The stamp functions at the end
 * convert between numbers and DateTime without using these records.
 */
#include "game/economy/TimeMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/RuleEvents.h"
#include "game/core/Send.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/persistence/LocalSave.h"

namespace game {

namespace {
constexpr int64_t kMicrosPerSecond = 1000000;
// About 9,000 years either way: far beyond any real stamp, well inside the microsecond range.
constexpr int64_t kMaxStampSeconds = 300000000000LL;

// Missing and unreadable text both come back as no value, so callers need a single fallback.
std::optional<engine::DateTime> ReadStoredTime(const char* key) {
    std::string text = LocalDataBuffer::GetString(key, "");
    if (text.empty()) return std::nullopt;
    return engine::DateTime::Parse(text);
}

void WriteStoredTime(const char* key, const engine::DateTime& value) {
    LocalDataBuffer::SetString(key, value.ToText());
}

// The epoch expressed in local time: an offset of 7200 seconds gives 7,200,000,000 microseconds.
engine::DateTime LocalEpoch() {
    return {engine::World::Current().clock().UtcOffsetSeconds() * kMicrosPerSecond};
}

engine::DateTime LocalEpochPlus(int64_t seconds) {
    // Checked before the multiplication, because signed overflow is undefined. At the limit the
    // product is 3e17, well under the int64_t maximum of about 9.2e18.
    if (seconds > kMaxStampSeconds || seconds < -kMaxStampSeconds) {
        engine::Log::Warning("TimeMgr: time stamp " + std::to_string(seconds) +
                             " is out of range; using the epoch");
        return LocalEpoch();
    }
    return {LocalEpoch().micros + seconds * kMicrosPerSecond};
}

// Seconds or milliseconds, rounded to the nearest with halves to even.
int64_t ToStamp(int64_t micros, bool seconds) {
    double value = static_cast<double>(micros) / (seconds ? 1e6 : 1e3);
    // In the default rounding mode 2,500,000 microseconds give 2 seconds and 3,500,000 give 4.
    return static_cast<int64_t>(std::nearbyint(value));
}
}  // namespace

void TimeMgr::Init() {
    if (isInit_) {
        engine::Log::Warning("TimeMgr: Init called again; ignored");
        return;
    }
    isInit_ = true;
    // Data is loaded before the handlers are registered, so no message can act on times that are
    // not restored yet.
    InitData();
    InitMsg();
}

void TimeMgr::InitData() {
    engine::DateTime now = Now();
    openGameTime_ = ReadStoredTime(kOpenGameTimeKey).value_or(now);
    leaveGameTime_ = ReadStoredTime(kLeaveGameTimeKey).value_or(engine::DateTime::MaxValue());
    unpaidSince_ = leaveGameTime_;
    // A run that was killed left no leave time; its last-seen time is when its farm stopped.
    if (auto seen = engine::DateTime::Parse(LocalSave::GetString(kLastUploadTimeKey, "")))
        unpaidSince_ = std::max(unpaidSince_, *seen);
    if (auto stored = ReadStoredTime(kFirstLoginTimeKey))
        firstLoginTime_ = *stored;
    else
        SetFirstLoginTime(now);
    if (auto stored = ReadStoredTime(kGameTimePerDaySaveTimeKey))
        gameTimePerDaySaveTime_ = *stored;
    else
        SetGameTimePerDaySaveTime(now);
    activeDays_ = LocalDataBuffer::GetInt(kActiveDaysKey, 1);
    gameTotalTime_ = LocalDataBuffer::GetDouble(kGameTotalTimeKey, 0);
    gameTotalTimeExAd_ = LocalDataBuffer::GetDouble(kGameTotalTimeExAdKey, 0);
    // Needs the stored opening time and activeDays_ in place: it compares the former with now and
    // may raise the latter, and loading the days afterwards would undo that.
    RefreshOpenGameTime();
    // Read past the cache on purpose: it is the one value taken from the store itself.
    gameTimePerDay_ = LocalSave::GetInt(kGameTimePerDayKey, -1);
    // -1 marks a value that was never stored, as distinct from a real 0; writing 0 ends that case
    // for later starts.
    if (gameTimePerDay_ == -1) SetGameTimePerDay(0);
}

void TimeMgr::InitMsg() {
    Send::RegisterMsg(SendType::OpenGame, this, &TimeMgr::OnOpenGame);
    Send::RegisterMsg(SendType::LeaveGame, this, &TimeMgr::OnLeaveGame);
}

void TimeMgr::ClearMsg() {
    // Without a Send instance there is nothing to unregister from, and this path must not depend
    // on one still existing.
    if (!Send::InstanceOrNull()) return;
    Send::UnregisterMsg(SendType::OpenGame, this, &TimeMgr::OnOpenGame);
    Send::UnregisterMsg(SendType::LeaveGame, this, &TimeMgr::OnLeaveGame);
}

void TimeMgr::Clear() {
    ClearMsg();
}

void TimeMgr::OnDestroy() {
    ClearMsg();
}

void TimeMgr::OnOpenGame(const MsgPayload&) {
    // Has to come first: the span runs from unpaidSince_ to the new opening time. Unpaid since
    // 10:00 and opened at 10:30 makes 1800 seconds, set before the event so that its listeners can
    // read it.
    RefreshOpenGameTime();
    offlineSeconds_ = engine::SecondsBetween(openGameTime_, unpaidSince_);
    world().Service<RuleEvents>().OnOfflineOffer.Invoke();
    // Offered or too short, the span is used up: a second return without a leave pays nothing.
    unpaidSince_ = openGameTime_;
}

void TimeMgr::OnLeaveGame(const MsgPayload&) {
    // unpaidSince_ is left alone, since Tick has kept it current; the stored leave time serves the
    // next run's InitData.
    SetLeaveGameTime(Now());
}

void TimeMgr::RefreshOpenGameTime() {
    engine::DateTime now = Now();
    // Compared before the opening time is overwritten. A gap of five days still adds one active
    // day, and a clock set back adds none.
    if (WholeDaysBetween(openGameTime_, now) > 0) SetActiveDays(activeDays_ + 1);
    SetOpenGameTime(now);
}

double TimeMgr::GetActiveTime() const {
    return engine::SecondsBetween(Now(), openGameTime_);
}

void TimeMgr::Tick() {
    unpaidSince_ = Now();  // the running farm pays for its own time
    float dt = world().time().deltaTime();
    timer_ += dt;
    // At most one second is counted per frame: frames of 0.4 reach 1.2 on the third and count 1,
    // and a single frame of 5 seconds also counts 1.
    if (timer_ > 1) {
        timer_ = 0;  // the excess is dropped, so the count runs a little slow
        SetGameTotalTime(gameTotalTime_ + 1);
        Send::SendMsg(SendType::GameTotalTimeChange);
    }
    uploadTimer_ += dt;
    // Bounds the loss when a run is killed: the stored last-seen time trails by roughly 30 seconds
    // of frame time.
    if (uploadTimer_ > 30) {
        uploadTimer_ = 0;
        SetLastUploadTime(Now());
    }
}

void TimeMgr::SetOpenGameTime(const engine::DateTime& value) {
    openGameTime_ = value;
    WriteStoredTime(kOpenGameTimeKey, value);
}

void TimeMgr::SetLeaveGameTime(const engine::DateTime& value) {
    leaveGameTime_ = value;
    WriteStoredTime(kLeaveGameTimeKey, value);
}

void TimeMgr::SetFirstLoginTime(const engine::DateTime& value) {
    firstLoginTime_ = value;
    WriteStoredTime(kFirstLoginTimeKey, value);
}

void TimeMgr::SetActiveDays(int value) {
    activeDays_ = value;
    LocalDataBuffer::SetInt(kActiveDaysKey, value);
    // Sent after the store, so a receiver that reads the count gets the new one.
    Send::SendMsg(SendType::ActiveDaysChange);
}

void TimeMgr::SetGameTotalTime(double value) {
    gameTotalTime_ = value;
    LocalDataBuffer::SetDouble(kGameTotalTimeKey, value);
}

void TimeMgr::SetGameTotalTimeExAd(double value) {
    gameTotalTimeExAd_ = value;
    LocalDataBuffer::SetDouble(kGameTotalTimeExAdKey, value);
}

void TimeMgr::SetGameTimePerDay(int value) {
    gameTimePerDay_ = value;
    LocalDataBuffer::SetInt(kGameTimePerDayKey, value);
}

void TimeMgr::SetGameTimePerDaySaveTime(const engine::DateTime& value) {
    gameTimePerDaySaveTime_ = value;
    WriteStoredTime(kGameTimePerDaySaveTimeKey, value);
}

void TimeMgr::SetLastUploadTime(const engine::DateTime& value) {
    lastUploadTime_ = value;
    // Straight to the store: the last-seen time must survive a crash between flushes.
    LocalSave::SetString(kLastUploadTimeKey, value.ToText());
}

engine::DateTime TimeMgr::Now() const {
    return engine::World::Current().clock().Now();
}

int64_t TimeMgr::WholeDaysBetween(const engine::DateTime& from, const engine::DateTime& to) {
    // Subtracts day numbers, not elapsed hours: 23:50 to 00:10 the next day is 1, and 00:10 to
    // 23:50 on the same day is 0.
    return to.DaysSinceEpoch() - from.DaysSinceEpoch();
}

int64_t TimeMgr::GetTimeStamp(bool bflag) {
    // true gives seconds and false milliseconds: 1,400,000 microseconds become 1 or 1400. The
    // overload without an argument keeps the fraction.
    return ToStamp(engine::World::Current().clock().UtcNow().micros, bflag);
}

double TimeMgr::GetTimeStamp() {
    return engine::World::Current().clock().UtcNow().Seconds();
}

engine::DateTime TimeMgr::GetDateTime(int64_t timeStamp) {
    return LocalEpochPlus(timeStamp);
}

engine::DateTime TimeMgr::GetDateTime(std::string_view timeStamp) {
    int64_t seconds = 0;
    const char* first = timeStamp.data();
    const char* last = first + timeStamp.size();
    auto [end, ec] = std::from_chars(first, last, seconds);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12ab". A leading minus is accepted, a plus or a space is not, and a number too large for
    // int64_t fails through ec.
    if (timeStamp.empty() || ec != std::errc() || end != last) {
        engine::Log::Warning("TimeMgr: \"" + std::string(timeStamp) +
                             "\" is not a time stamp of whole seconds; using the epoch");
        return LocalEpoch();
    }
    return LocalEpochPlus(seconds);
}

int64_t TimeMgr::GetDateTimeStamp(bool bflag) {
    // Takes the start of the local day and removes no offset, so this stamp counts in local time,
    // while GetTimeStamp counts in UTC.
    return ToStamp(engine::World::Current().clock().Now().Date().micros, bflag);
}

}  // namespace game
