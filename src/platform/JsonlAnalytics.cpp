#include "platform/JsonlAnalytics.h"

#include <utility>

#include "engine/Log.h"

namespace platform {

JsonlAnalytics::JsonlAnalytics(std::string path, std::function<std::string()> timeText)
    : path_(std::move(path)), timeText_(std::move(timeText)), out_(path_) {}

void JsonlAnalytics::Start(bool consentGiven, std::function<void()> onStarted) {
    consent_ = consentGiven;
    if (!started_) {
        started_ = true;
        std::vector<nlohmann::ordered_json> pending;
        pending.swap(pending_);
        for (auto& line : pending) Write(line);
    }
    if (onStarted) onStarted();
}

void JsonlAnalytics::DesignEvent(std::string_view eventId) {
    nlohmann::ordered_json line;
    line["kind"] = "design";
    line["id"] = std::string(eventId);
    Emit(std::move(line));
}

void JsonlAnalytics::AdEvent(AdAction action, AdType type, std::string_view network,
                             std::string_view placement) {
    nlohmann::ordered_json line;
    line["kind"] = "ad";
    line["action"] = std::string(ToString(action));
    line["adType"] = std::string(ToString(type));
    line["network"] = std::string(network);
    line["placement"] = std::string(placement);
    Emit(std::move(line));
}

void JsonlAnalytics::Emit(nlohmann::ordered_json line) {
    // The time is when the event happened, also for one that waits for the start.
    nlohmann::ordered_json stamped;
    stamped["seq"] = 0;
    if (timeText_) stamped["time"] = timeText_();
    for (auto& [key, value] : line.items()) stamped[key] = std::move(value);
    if (started_)
        Write(stamped);
    else
        pending_.push_back(std::move(stamped));
}

void JsonlAnalytics::Write(nlohmann::ordered_json& line) {
    if (openFailed_) return;
    if (std::string problem; !out_.Open(problem)) {
        openFailed_ = true;
        engine::Log::Error("analytics: " + problem + "; events dropped");
        return;
    }
    line["seq"] = written_ + 1;
    // Event names come from data; a broken UTF-8 sequence must not stop the line.
    if (!out_.Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                     '\n')) {
        openFailed_ = true;
        engine::Log::Error("analytics: writing " + path_ + " failed; events dropped");
        return;
    }
    ++written_;
}

}  // namespace platform
