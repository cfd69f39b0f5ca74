#include <cstdio>

#include "app/CommandLine.h"
#include "app/HeadlessHost.h"

int main(int argc, char** argv) {
    app::CommandLine options;
    if (auto exitCode = app::ParseCommandLine(argc, argv, options)) return *exitCode;
    if (options.headless) return app::RunHeadless(options);
    std::fprintf(stderr, "this build has no window yet; run with --headless --script FILE\n");
    return 2;
}
