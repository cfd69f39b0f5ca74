#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs the game without a window, driven by a script; returns the exit status.
int RunHeadless(const CommandLine& options);

}  // namespace app
