/*
 * Converts between microsecond counts and calendar dates, reads and writes dates as text, and runs
 * a clock on top of them. Day numbers are the link: FromCivil() builds the count from days plus
 * seconds, and the getters split it again by flooring to midnight. WallClock reads either its
 * source or a fixed local time and adds the offset from AddOffset() in both modes. Advance() has
 * an effect only after SetFixed().
 */
#include "engine/WallClock.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;

// Rounds down where C++ division rounds toward zero, so times before 1970 land on the right day:
// -1 microsecond is day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years start in March here, so a leap day falls at the very end. 1970-01-01 counts as year
    // 1969, day 306: era 4, yoe 369, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int64_t year;
    unsigned month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. For 1970-01-01, doe is 135080 and yoe is
    // (135080 - 92 + 3 - 0) / 365 = 369; doy 306 then gives mp 10, which is January, and the year
    // goes up to 1970.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}
}  // namespace

DateTime DateTime::MaxValue() {
    return FromCivil(9999, 12, 31, 23, 59, 59);
}

DateTime DateTime::FromSeconds(double seconds) {
    return {static_cast<int64_t>(std::llround(seconds * 1e6))};
}

// Days past the month's end roll over, so 31 April becomes 1 May; Parse() relies on this to reject
// such dates.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return {days * kMicrosPerDay +
            (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kMicrosPerSecond};
}

int64_t DateTime::DaysSinceEpoch() const {
    return FloorDiv(micros, kMicrosPerDay);
}
DateTime DateTime::Date() const {
    return {DaysSinceEpoch() * kMicrosPerDay};
}
int DateTime::Year() const {
    return static_cast<int>(CivilFromDays(DaysSinceEpoch()).year);
}
int DateTime::Month() const {
    return static_cast<int>(CivilFromDays(DaysSinceEpoch()).month);
}
int DateTime::Day() const {
    return static_cast<int>(CivilFromDays(DaysSinceEpoch()).day);
}
int DateTime::Hour() const {
    // Date() floors, so the difference is never negative, even before 1970.
    return static_cast<int>((micros - Date().micros) / 3600000000LL);
}
int DateTime::Minute() const {
    return static_cast<int>((micros - Date().micros) / 60000000LL % 60);
}
int DateTime::Second() const {
    return static_cast<int>((micros - Date().micros) / kMicrosPerSecond % 60);
}

DateTime DateTime::AddSeconds(double seconds) const {
    double add = seconds * 1e6;
    if (!std::isfinite(add)) return *this;
    return {micros + static_cast<int64_t>(std::llround(add))};
}

std::string DateTime::ToText() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                  Minute(), Second());
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (text.empty() || text.size() > 40) return std::nullopt;
    std::string s(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0, used = 0;
    char sep1 = 0, sep2 = 0;
    // The %n is not counted in n; it records where the time part would start once all five fields
    // have matched.
    int n = std::sscanf(s.c_str(), "%4d%c%2d%c%2d%n", &y, &sep1, &mo, &sep2, &d, &used);
    if (n < 5 || sep1 != sep2 || (sep1 != '-' && sep1 != '/')) return std::nullopt;
    size_t pos = static_cast<size_t>(used);
    if (pos < s.size()) {
        int used2 = 0;
        if (std::sscanf(s.c_str() + pos, " %2d:%2d:%2d%n", &h, &mi, &se, &used2) != 3)
            return std::nullopt;
        if (pos + static_cast<size_t>(used2) != s.size()) return std::nullopt;
    }
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59 || h < 0 ||
        mi < 0 || se < 0)
        return std::nullopt;
    DateTime result = FromCivil(y, mo, d, h, mi, se);
    if (result.Day() != d) return std::nullopt;  // 31 April and the like
    return result;
}

double SecondsBetween(const DateTime& a, const DateTime& b) {
    return static_cast<double>(a.micros - b.micros) / 1e6;
}

int64_t WallClock::SourceUtcMicros() const {
    return source_ ? source_->UtcMicros() : 0;
}

int64_t WallClock::SourceOffsetAt(int64_t utcMicros) const {
    return source_ ? source_->UtcOffsetSeconds(utcMicros) : 0;
}

DateTime WallClock::UtcNow() const {
    // The fixed time is local, so UTC takes the zone offset away: 12:00 local at 3600 seconds is
    // 11:00 UTC.
    if (fixed_) return {fixed_->micros - fixedUtcOffset_ * kMicrosPerSecond + offsetMicros_};
    return {SourceUtcMicros() + offsetMicros_};
}

DateTime WallClock::Now() const {
    if (fixed_) return {fixed_->micros + offsetMicros_};
    DateTime utc = UtcNow();
    // The zone offset is asked for at the shifted instant, so it fits the time shown, not the
    // source's own.
    return {utc.micros + SourceOffsetAt(utc.micros) * kMicrosPerSecond};
}

int64_t WallClock::UtcOffsetSeconds() const {
    if (fixed_) return fixedUtcOffset_;
    return SourceOffsetAt(UtcNow().micros);
}

void WallClock::SetFixed(const DateTime& localNow, int64_t utcOffsetSeconds) {
    fixed_ = localNow;
    fixedUtcOffset_ = utcOffsetSeconds;
    offsetMicros_ = 0;
}

void WallClock::AddOffset(double seconds) {
    if (std::isfinite(seconds)) offsetMicros_ += static_cast<int64_t>(std::llround(seconds * 1e6));
}

void WallClock::Advance(double seconds) {
    // A running clock gets its progress from the source, so only a fixed one moves here.
    if (fixed_ && std::isfinite(seconds) && seconds > 0)
        fixed_->micros += static_cast<int64_t>(std::llround(seconds * 1e6));
}

}  // namespace engine
