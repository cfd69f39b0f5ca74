#pragma once

#include <functional>

namespace app {

class Session;

// The exit status of a run that ended on an unexpected failure.
inline constexpr int kFatalStatus = 3;

// Runs a host's loop. A failure that escapes it is logged, the game is closed and saved as on
// quitting (the preference store at least, if closing fails too), and kFatalStatus returned:
// up to 30 seconds of progress would otherwise be lost with the process.
int RunGuarded(Session& session, const std::function<int()>& loop);

// SIGINT, SIGTERM and SIGHUP ask the host to stop; its loop notices and quits the usual way,
// which saves. Nothing is written from inside the handler.
void InstallStopSignals();
bool StopRequested();

}  // namespace app
