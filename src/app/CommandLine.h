#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    std::string script;  // "-" reads standard input
    std::string dataDir;
    std::string assetDir;
    std::optional<unsigned> seed;
    int width = 450;
    int height = 800;
    std::string clock;  // "YYYY-MM-DD HH:MM:SS", local time
    std::string screenshot;
    int frames = 120;
    bool sizeGiven = false;  // --width or --height was on the command line
    // With a screenshot: report controls and texts cut by the screen's edge or overlapping.
    bool checkLayout = false;
    // The autoplay bot (with --headless): profile, minutes of play, report folder, frame length.
    std::string autoplay;
    double minutes = 60;
    std::string report;
    double frameSeconds = 0.05;
};

// Parses argv; returns an exit code when the program should stop at once (help, bad options).
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);

}  // namespace app
