/*
 * Sends log lines to stderr, a file, a captured list and listeners. The static calls go through
 * Write, which hands the line to WriteLine on the current World's log, or prints it to stderr when
 * there is no World. The spdlog logger serves the file alone and has no sinks until OpenFile
 * succeeds. Nothing here locks, so a log must be used from one thread at a time.
 */
#include "engine/Log.h"

#include <spdlog/details/null_mutex.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include <cstdio>

#include "engine/AppendFile.h"
#include "engine/World.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

namespace {

constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S.%e [%l] %v";

// The log file: capped and rotated, never through a link, each line written at once so that a
// killed run leaves its trace.
class AppendFileSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  public:
    explicit AppendFileSink(std::string path) : file_(std::move(path)) {}
    bool Open(std::string& problem) { return file_.Open(problem); }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        file_.Append(std::string_view(line.data(), line.size()));
    }
    // sink_it_ passes each line on as it comes and holds none back, so there is nothing to do
    // here.
    void flush_() override {}

  private:
    AppendFile file_;
};

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

Log::Log() : logger_(std::make_shared<spdlog::logger>("hatchery")) {
    logger_->set_pattern(kPattern);
    logger_->flush_on(spdlog::level::warn);
}

Log::~Log() {
    if (logger_) logger_->flush();
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (World* world = World::CurrentOrNull()) {
        world->log().WriteLine(level, text);
        return;
    }
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
}

void Log::WriteLine(LogLevel level, std::string_view text) {
    if (stderr_) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    // The text goes in as an argument, not as the format, so braces in it are printed as they are.
    if (!logger_->sinks().empty()) logger_->log(ToSpd(level), "{}", text);
    if (capturing_) captured_.push_back({level, std::string(text)});
    if (listeners_.empty()) return;
    LogLine line{level, std::string(text)};
    // A listener may add or remove listeners while it runs, which would upset a loop over the live
    // list. With the copy, one removed during the loop still gets this line.
    auto snapshot = listeners_;
    for (auto& [id, listener] : snapshot) listener(line);
}

bool Log::OpenFile(const std::string& path) {
    auto sink = std::make_shared<AppendFileSink>(path);
    std::string problem;
    if (!sink->Open(problem)) {
        // Called on this log directly, since the static Warning would write to the current World's
        // log, which may be another one.
        WriteLine(LogLevel::Warning, "cannot open the log file: " + problem);
        return false;
    }
    // The constructor's set_pattern reached just the sinks present then, which were none, so a new
    // sink needs the pattern itself.
    sink->set_pattern(kPattern);
    logger_->sinks().push_back(std::move(sink));
    return true;
}

void Log::SetStderr(bool on) {
    stderr_ = on;
}

int Log::AddListener(Listener listener) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Log::StartCapture() {
    capturing_ = true;
}

bool Log::CapturedContains(std::string_view needle) const {
    for (const auto& line : captured_)
        if (line.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace engine
