#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A calendar date and time, either UTC or local wall time, in microseconds since 1970-01-01.
struct DateTime {
    int64_t micros = 0;

    static DateTime MaxValue();
    static DateTime FromSeconds(double seconds);
    double Seconds() const { return static_cast<double>(micros) / 1e6; }
    // Midnight of the same day.
    DateTime Date() const;
    int64_t DaysSinceEpoch() const;
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    DateTime AddSeconds(double seconds) const;
    // "yyyy-MM-dd HH:mm:ss", whole seconds.
    std::string ToText() const;
    // Reads that pattern back (also "yyyy-MM-dd" and "yyyy/MM/dd ..."); nothing when it does not
    // parse.
    static std::optional<DateTime> Parse(std::string_view text);
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);

    auto operator<=>(const DateTime&) const = default;
};

// Seconds from b to a.
double SecondsBetween(const DateTime& a, const DateTime& b);

// Where a running wall clock reads the real time. The engine reads no system clock itself:
// the platform layer provides one and the host hands it to the World's clock.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual int64_t UtcMicros() const = 0;
    // Local minus UTC, in seconds, at that instant.
    virtual int64_t UtcOffsetSeconds(int64_t utcMicros) const = 0;
};

// The wall clock: the source's, or a fixed start that advances with game time (for scripts
// and tests); either can be moved forward. Without a source it stands at 1970-01-01 UTC.
class WallClock {
  public:
    void SetSource(std::shared_ptr<const TimeSource> source) { source_ = std::move(source); }

    DateTime UtcNow() const;
    DateTime Now() const;  // local time
    // Local minus UTC, in seconds, at the current time.
    int64_t UtcOffsetSeconds() const;

    // From now on the clock reads `localNow` and advances only through Advance().
    void SetFixed(const DateTime& localNow, int64_t utcOffsetSeconds = 0);
    bool IsFixed() const { return fixed_.has_value(); }
    void AddOffset(double seconds);
    // Called once per frame with the frame's unscaled time; moves a fixed clock on.
    void Advance(double seconds);

  private:
    int64_t SourceUtcMicros() const;
    int64_t SourceOffsetAt(int64_t utcMicros) const;

    std::shared_ptr<const TimeSource> source_;
    std::optional<DateTime> fixed_;  // local
    int64_t fixedUtcOffset_ = 0;
    int64_t offsetMicros_ = 0;
};

}  // namespace engine
