#include "platform/SystemClock.h"

#include <chrono>
#include <ctime>

namespace platform {

int64_t SystemClock::UtcMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::UtcOffsetSeconds(int64_t utcMicros) const {
    // Whole seconds, rounded down, so an instant before 1970 lands in the right second.
    int64_t seconds = utcMicros / 1000000 - (utcMicros % 1000000 < 0 ? 1 : 0);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

}  // namespace platform
