#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AppendFile.h"
#include "platform/AnalyticsProvider.h"

namespace platform {

// Analytics kept locally: one JSON object per line, appended to a file (analytics.jsonl in the
// data folder), each line written at once so a crash loses at most the event being written.
// The file is never written through a link and is capped (at 1 MB it moves to
// "analytics.jsonl.1" and a new one starts).
//   {"seq":1,"time":"2026-01-01 09:00:00","kind":"design","id":"LevelUp:0001"}
//   {"seq":2,"time":"...","kind":"ad","action":"clicked","adType":"rewarded_video",
//    "network":"Admob","placement":"ad_Total_Reward_Click"}
// Events given before Start are kept and written, in order, when it starts. "seq" goes on
// from the last line a previous run wrote.
class JsonlAnalytics : public AnalyticsProvider {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // timeText gives the "time" of each line; without it the key is left out.
    explicit JsonlAnalytics(std::string path, std::function<std::string()> timeText = {});

    void Start(bool consentGiven, std::function<void()> onStarted) override;
    bool IsStarted() const override { return started_; }
    void DesignEvent(std::string_view eventId) override;
    void AdEvent(AdAction action, AdType type, std::string_view network,
                 std::string_view placement) override;

    const std::string& path() const { return path_; }
    bool consentGiven() const { return consent_; }
    int64_t written() const { return written_; }

  private:
    void Emit(nlohmann::ordered_json line);
    void Write(nlohmann::ordered_json& line);

    std::string path_;
    std::function<std::string()> timeText_;
    engine::AppendFile out_;
    std::vector<nlohmann::ordered_json> pending_;
    bool started_ = false;
    bool consent_ = false;
    bool openFailed_ = false;
    int64_t written_ = 0;
    int64_t seq_ = 0;  // the last number given, counted across runs
    bool seqKnown_ = false;
};

}  // namespace platform
