/*
 * Checks platform::SystemClock against the C library's time and local zone, first as the source of
 * an engine::WallClock, then called directly.
 */
#include "platform/SystemClock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

TEST(SystemClockTest, TheWallClockOnTheSystemSourceIsNearNowInTheLocalZone) {
    engine::WallClock clock;
    clock.SetSource(std::make_shared<platform::SystemClock>());
    double before = static_cast<double>(std::time(nullptr));
    // before is cut to whole seconds and read earlier, so the tolerance absorbs that gap.
    EXPECT_NEAR(clock.UtcNow().Seconds(), before, 5);
    clock.AddOffset(100);
    EXPECT_NEAR(clock.UtcNow().Seconds(), before + 100, 5);

    std::time_t t = static_cast<std::time_t>(before);
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(clock.UtcOffsetSeconds(), local.tm_gmtoff);
}

TEST(SystemClockTest, AnInstantBefore1970FallsInTheRightSecond) {
    platform::SystemClock system;
    // One second before the epoch, 23:59:59 UTC on 31 December 1969.
    std::time_t t = -1;
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(system.UtcOffsetSeconds(-1), local.tm_gmtoff);
}

}  // namespace
