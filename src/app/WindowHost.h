#pragma once

#include "app/CommandLine.h"

namespace app {

// Plays the game in a window until it is closed; with options.screenshot set, renders
// options.frames frames (each 1/60 s of game time), saves the last one as a PNG and closes.
// Returns the exit status.
int RunWindowed(const CommandLine& options);

}  // namespace app
