#include "engine/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>

#include <cstdio>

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
    logger_->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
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
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
}

void Log::WriteLine(LogLevel level, std::string_view text) {
    if (stderr_) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (!logger_->sinks().empty()) logger_->log(ToSpd(level), "{}", text);
    if (capturing_) captured_.push_back({level, std::string(text)});
    if (listeners_.empty()) return;
    LogLine line{level, std::string(text)};
    auto snapshot = listeners_;
    for (auto& [id, listener] : snapshot) listener(line);
}

bool Log::OpenFile(const std::string& path) {
    try {
        logger_->sinks().push_back(std::make_shared<spdlog::sinks::basic_file_sink_st>(path));
        return true;
    } catch (const std::exception& e) {
        WriteLine(LogLevel::Warning, std::string("cannot open the log file: ") + e.what());
        return false;
    }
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
