#pragma once

#include <string_view>

namespace game {

enum class TaviLogLevel { ERROR = 0, WARNING = 1, DEBUG = 2 };

// The bundle's log lines: "<local date and time> - SDKBundle/<tag>: <message>", written to the
// game's log. The desktop build counts as a device, so every line is written while logs are on.
class TaviLog {
  public:
    static constexpr const char* TAG = "SDKBundle";

    TaviLog() = delete;

    static void Initialize(TaviLogLevel level);
    static TaviLogLevel Level();
    static void Log(std::string_view tag, std::string_view message);
    static void LogW(std::string_view tag, std::string_view message);
    static void LogE(std::string_view tag, std::string_view message);
    static void EnableLogs();
    static void DisableLogs();
    static bool IsLogsEnabled();
};

}  // namespace game
