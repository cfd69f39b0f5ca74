#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs the game headless with the autoplay bot for --minutes of play and writes the report;
// returns 0, 1 when the run broke a balance target, 2 on bad options.
int RunAutoplay(const CommandLine& options);

}  // namespace app
