#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The run's log: stderr, an optional file in the data folder, and listeners (tests capture
// lines, the script driver echoes them). Reached through the static front, which writes to the
// log of the current World, or to stderr when there is none.
class Log {
  public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    void WriteLine(LogLevel level, std::string_view text);
    // Adds a file sink; returns false (and logs) when the file cannot be opened.
    bool OpenFile(const std::string& path);
    void SetStderr(bool on);

    using Listener = std::function<void(const LogLine&)>;
    int AddListener(Listener listener);
    void RemoveListener(int id);

    // Keeps every line from now on, for tests.
    void StartCapture();
    const std::vector<LogLine>& Captured() const { return captured_; }
    bool CapturedContains(std::string_view needle) const;
    void ClearCaptured() { captured_.clear(); }

  private:
    std::shared_ptr<spdlog::logger> logger_;
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<LogLine> captured_;
    bool capturing_ = false;
    bool stderr_ = true;
    int nextListener_ = 1;
};

}  // namespace engine
