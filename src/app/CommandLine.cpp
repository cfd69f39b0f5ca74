/*
 * Binds each option to a field of CommandLine, so an option that is not given leaves the field's
 * default in place. CLI11 checks single values while parsing; the rules that tie several options
 * together are checked afterwards. An empty result means the program goes on, and a number is the
 * status to exit with.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace app {

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App cli{"Hatchery: breed chickens by merging them, sell their eggs, grow the farm."};
    cli.set_version_flag("--version", std::string("hatchery ") + HATCHERY_VERSION);
    cli.add_flag("--headless", out.headless, "run without a window, driven by --script");
    cli.add_option("--script", out.script,
                   "script of commands for --headless ('-' = stdin); with the window it runs "
                   "first, undrawn");
    cli.add_option("--data-dir", out.dataDir, "folder for saves and logs");
    cli.add_option("--assets", out.assetDir,
                   "folder of the game data (default: found beside the program)");
    cli.add_option("--seed", out.seed, "seed for the random numbers");
    cli.add_option("--width", out.width, "screen width in pixels")->check(CLI::Range(64, 16384));
    cli.add_option("--height", out.height, "screen height in pixels")->check(CLI::Range(64, 16384));
    cli.add_option("--clock", out.clock,
                   "start the wall clock at this local time (YYYY-MM-DD HH:MM:SS)");
    cli.add_option("--screenshot", out.screenshot, "render --frames frames, save a PNG and exit");
    cli.add_option("--frames", out.frames, "frames to render before the screenshot")
        ->check(CLI::Range(1, 100000));
    cli.add_flag("--check-layout", out.checkLayout,
                 "with --screenshot: log each control cut by the screen's edge or overlapping "
                 "another, and exit with status 1 if there is one");
    cli.add_option("--autoplay", out.autoplay,
                   "with --headless: let a bot play (active, active-ads, casual, saver)");
    // The upper limit is 86400 minutes, which is 60 days of play.
    cli.add_option("--minutes", out.minutes, "minutes of play for --autoplay")
        ->check(CLI::Range(0.0, 60.0 * 24 * 60));
    cli.add_option("--report", out.report, "folder for the --autoplay report");
    cli.add_option("--frame-seconds", out.frameSeconds, "game seconds per frame for --autoplay")
        ->check(CLI::Range(1.0 / 240, 0.25));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive here as exceptions. exit prints the fitting text
        // and returns 0 for those, and a nonzero status for real mistakes.
        return cli.exit(e);
    }
    // Counts the options instead of comparing values, so "--width 450" counts as given although it
    // equals the default.
    out.sizeGiven = cli.count("--width") > 0 || cli.count("--height") > 0;
    if (!out.autoplay.empty() && (!out.headless || out.report.empty())) {
        std::fprintf(stderr, "--autoplay needs --headless and --report DIR\n");
        return 2;
    }
    // Without a window the commands must come from somewhere: a script or the bot. Either one is
    // enough.
    if (out.headless && out.script.empty() && out.autoplay.empty()) {
        std::fprintf(stderr,
                     "--headless needs --script FILE (or - for standard input) or --autoplay\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace app
