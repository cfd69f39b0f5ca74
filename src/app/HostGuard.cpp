/*
 * Catches what escapes a host's loop and turns it into a log line, a save and an exit status. Stop
 * signals only set a flag, which the loops poll through StopRequested.
 */
#include "app/HostGuard.h"

#include <csignal>
#include <exception>
#include <string>

#include "app/Session.h"
#include "engine/Log.h"

namespace app {

namespace {
// A volatile sig_atomic_t can be written from a signal handler and read by the interrupted code.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) {
    stopRequested = 1;
}
}  // namespace

int RunGuarded(Session& session, const std::function<int()>& loop) {
    std::string failure;
    try {
        return loop();
    } catch (const std::exception& e) {
        // Copied out because the exception is gone once the handler ends, and the saving happens
        // after that.
        failure = e.what();
    } catch (...) {
        failure = "an unknown exception";
    }
    engine::Log::Error("fatal: " + failure + "; saving and closing");
    session.SaveAfterFailure();
    return kFatalStatus;
}

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a script read from a terminal or pipe returns at once instead of waiting.
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopRequested() {
    return stopRequested != 0;
}

}  // namespace app
