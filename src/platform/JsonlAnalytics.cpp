#include "platform/JsonlAnalytics.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "engine/Log.h"

namespace platform {

namespace {
constexpr std::streamoff kTailBytes = 4096;

// The "seq" of the last whole line of a file, reading only its tail; 0 when there is none.
int64_t LastSeqIn(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0) return 0;
    std::streamoff from = std::max<std::streamoff>(0, size - kTailBytes);
    in.seekg(from);
    std::string tail(static_cast<size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<size_t>(in.gcount()));
    // From the end: a line torn by a crash is passed over for the whole one before it.
    size_t end = tail.size();
    while (end > 0) {
        size_t start = tail.rfind('\n', end - 1);
        size_t from = start == std::string::npos ? 0 : start + 1;
        auto line = nlohmann::json::parse(tail.substr(from, end - from), nullptr, false);
        if (line.is_object() && line.contains("seq") && line["seq"].is_number_integer())
            return std::max<int64_t>(0, line["seq"].get<int64_t>());
        if (start == std::string::npos) break;
        end = start;
    }
    return 0;
}
}  // namespace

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
    if (!seqKnown_) {
        // Numbering goes on from the last run's events, in this file or the one rotated out.
        seqKnown_ = true;
        seq_ = LastSeqIn(path_);
        if (seq_ == 0) seq_ = LastSeqIn(path_ + ".1");
    }
    line["seq"] = seq_ + 1;
    // Event names come from data; a broken UTF-8 sequence must not stop the line.
    if (!out_.Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                     '\n')) {
        openFailed_ = true;
        engine::Log::Error("analytics: writing " + path_ + " failed; events dropped");
        return;
    }
    ++written_;
    ++seq_;
}

}  // namespace platform
