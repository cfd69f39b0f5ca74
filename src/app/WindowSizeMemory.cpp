/*
 * Keeps the window size between runs as one line of text, width then height. Both directions apply
 * the same range check, so a size that RememberWindowSize accepts is one that RecallWindowSize
 * will take back. An empty data folder turns both into quiet no-ops.
 */
#include "app/WindowSizeMemory.h"

#include <sstream>

#include "engine/Log.h"
#include "platform/TextFiles.h"

namespace app {

namespace {
constexpr const char* kFileName = "window-size.txt";
// The same bounds the command line puts on --width and --height.
constexpr int kSmallest = 64, kLargest = 16384;

std::string PathIn(const std::string& folder) {
    return folder + "/" + kFileName;
}
bool Sensible(int pixels) {
    return pixels >= kSmallest && pixels <= kLargest;
}
}  // namespace

std::optional<WindowSize> RecallWindowSize(const std::string& dataFolder) {
    if (dataFolder.empty()) return std::nullopt;
    auto text = platform::TextFiles::Read(PathIn(dataFolder), 64);
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    WindowSize size;
    std::string rest;
    // The second read has to fail: "800 600" followed by a newline passes, while "800 600 x" is
    // refused because text is left over. A width of 20 parses but falls below kSmallest, so it is
    // refused too.
    if (!(in >> size.width >> size.height) || (in >> rest) || !Sensible(size.width) ||
        !Sensible(size.height)) {
        engine::Log::Warning(std::string("window: ") + kFileName +
                             " holds no window size; the default size is used");
        return std::nullopt;
    }
    return size;
}

bool RememberWindowSize(const std::string& dataFolder, WindowSize size) {
    if (dataFolder.empty() || !Sensible(size.width) || !Sensible(size.height)) return false;
    std::string text = std::to_string(size.width) + " " + std::to_string(size.height) + "\n";
    if (platform::TextFiles::WriteAtomic(PathIn(dataFolder), text)) return true;
    engine::Log::Warning(std::string("window: could not keep the window size in ") + kFileName);
    return false;
}

}  // namespace app
