#pragma once

#include <optional>
#include <string>

namespace app {

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The window's size from the last run, kept in "window-size.txt" in the data folder. A missing,
// damaged or absurd file gives nothing (the default size), never an error.
std::optional<WindowSize> RecallWindowSize(const std::string& dataFolder);
// Keeps size for the next run; false when it could not be written (logged).
bool RememberWindowSize(const std::string& dataFolder, WindowSize size);

}  // namespace app
