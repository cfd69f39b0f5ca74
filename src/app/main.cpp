/*
 * Parses the command line and hands control to one host, whose return value becomes the exit
 * status.
 */
#include <cstdio>

#include "app/AutoplayHost.h"
#include "app/CommandLine.h"
#include "app/HeadlessHost.h"
#if HATCHERY_HAVE_WINDOW
#include "app/WindowHost.h"
#endif

int main(int argc, char** argv) {
    app::CommandLine options;
    // A value here ends the run at once; otherwise options is ready for the choices below, where
    // autoplay wins over headless.
    if (auto exitCode = app::ParseCommandLine(argc, argv, options)) return *exitCode;
    if (!options.autoplay.empty()) return app::RunAutoplay(options);
    if (options.headless) return app::RunHeadless(options);
#if HATCHERY_HAVE_WINDOW
    return app::RunWindowed(options);
#else
    std::fprintf(stderr, "this build has no window; run with --headless --script FILE\n");
    return 2;
#endif
}
