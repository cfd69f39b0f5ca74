#pragma once

#include "engine/WallClock.h"

namespace platform {

// The machine's clock and time zone, for the World's wall clock.
class SystemClock : public engine::TimeSource {
  public:
    int64_t UtcMicros() const override;
    int64_t UtcOffsetSeconds(int64_t utcMicros) const override;
};

}  // namespace platform
