/*
 * Checks an analytics sink that writes one JSON object per line to a file. Events go in through
 * DesignEvent and AdEvent, are held until Start, and are then read back from the file, either as
 * raw lines or parsed. The tests read while the sink is still open, so they also rely on each
 * event being in the file as soon as the call returns. Order, numbering and time stamps are
 * checked on the parsed lines, failures through the captured log and the written count.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/JsonlAnalytics.h"
#include "platform/StorageTestSupport.h"

namespace platform {
namespace {

// A file that does not exist fails to open and gives no lines, so an empty result does not tell a
// missing file from an empty one.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line that is not valid JSON makes parse throw, which fails the calling test.
std::vector<nlohmann::json> Parsed(const std::string& path) {
    std::vector<nlohmann::json> out;
    for (const auto& line : Lines(path)) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(JsonlAnalyticsTest, EveryEventIsOneLineOfValidJson) {
    testing::TempFolder folder;
    std::string path = folder.File(JsonlAnalytics::kFileName);
    JsonlAnalytics analytics(path, [] { return std::string("2026-01-01 09:00:00"); });
    analytics.Start(true, nullptr);
    // Names come from data and code: quotes, backslashes, line breaks, wide characters and a
    // broken UTF-8 sequence must all stay inside one valid line.
    const std::vector<std::string> names = {"LevelUp:0001", "say \"hi\"", "back\\slash",
                                            "two\nlines",   "【Skip",     std::string("bad\xff")};
    for (const auto& n : names) analytics.DesignEvent(n);
    analytics.AdEvent(AdAction::Clicked, AdType::RewardedVideo, "Admob", "ad_Total_Reward_Click");

    auto lines = Lines(path);
    // Six names and one advert make seven lines; an unescaped line break in a name would make it
    // eight.
    ASSERT_EQ(lines.size(), names.size() + 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(lines[i])) << lines[i];
        EXPECT_EQ(j["seq"], i + 1);
        EXPECT_EQ(j["time"], "2026-01-01 09:00:00");
    }
    auto parsed = Parsed(path);
    // Stops before the last name: its broken UTF-8 byte cannot come back from valid JSON
    // unchanged, so only its line's validity is checked, above.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        EXPECT_EQ(parsed[i]["kind"], "design");
        EXPECT_EQ(parsed[i]["id"], names[i]);
    }
    const auto& ad = parsed.back();
    EXPECT_EQ(ad["kind"], "ad");
    EXPECT_EQ(ad["action"], "clicked");
    EXPECT_EQ(ad["adType"], "rewarded_video");
    EXPECT_EQ(ad["network"], "Admob");
    EXPECT_EQ(ad["placement"], "ad_Total_Reward_Click");
}

TEST(JsonlAnalyticsTest, EventsBeforeTheStartAreWrittenInOrderWhenItStarts) {
    testing::TempFolder folder;
    std::string path = folder.File(JsonlAnalytics::kFileName);
    int clock = 0;
    // The clock counts its own calls, so the stamps show when it was asked. Calling it again while
    // writing the held events would shift the numbers checked at the end.
    JsonlAnalytics analytics(path, [&] { return std::to_string(++clock); });
    analytics.DesignEvent("first");
    analytics.AdEvent(AdAction::Request, AdType::Interstitial, "Admob", "second");
    EXPECT_FALSE(analytics.IsStarted());
    EXPECT_TRUE(Lines(path).empty());

    bool started = false;
    analytics.Start(true, [&] { started = true; });
    // Read straight after the call, so the callback has to run before Start returns.
    EXPECT_TRUE(started);
    EXPECT_TRUE(analytics.consentGiven());
    analytics.DesignEvent("third");
    auto parsed = Parsed(path);
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0]["id"], "first");
    EXPECT_EQ(parsed[1]["placement"], "second");
    EXPECT_EQ(parsed[2]["id"], "third");
    // Each keeps the time at which it happened, not the time it was written.
    EXPECT_EQ(parsed[0]["time"], "1");
    EXPECT_EQ(parsed[1]["time"], "2");
    EXPECT_EQ(parsed[2]["time"], "3");
}

TEST(JsonlAnalyticsTest, ANewRunAppendsToWhatEarlierRunsWrote) {
    testing::TempFolder folder;
    std::string path = folder.File(JsonlAnalytics::kFileName);
    {
        // No clock is passed, and the lines then carry no time field at all, as checked below.
        JsonlAnalytics first(path);
        first.Start(true, nullptr);
        first.DesignEvent("run1");
    }
    JsonlAnalytics second(path);
    second.Start(true, nullptr);
    second.DesignEvent("run2");
    auto parsed = Parsed(path);
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0]["id"], "run1");
    EXPECT_EQ(parsed[1]["id"], "run2");
    EXPECT_FALSE(parsed[0].contains("time"));
    // Numbered on from the earlier run, not from 1 again.
    EXPECT_EQ(parsed[0]["seq"], 1);
    EXPECT_EQ(parsed[1]["seq"], 2);
}

TEST(JsonlAnalyticsTest, AFileThatCannotBeOpenedDropsEventsWithOneError) {
    testing::TempFolder folder;
    testing::CapturedLog log;
    // Neither folder in this path exists, so opening fails.
    JsonlAnalytics analytics(folder.File("missing/sub/analytics.jsonl"));
    analytics.Start(true, nullptr);
    analytics.DesignEvent("a");
    analytics.DesignEvent("b");
    EXPECT_EQ(analytics.written(), 0);
    EXPECT_TRUE(log.Contains("analytics: cannot open"));
    // The first and last match are at the same place, so the message occurs once although two
    // events were dropped. The check above is needed because two failed searches would also be
    // equal.
    EXPECT_EQ(log.All().find("cannot open"), log.All().rfind("cannot open"));
}

TEST(JsonlAnalyticsTest, ALinkPlantedAsTheFileIsNotWrittenThrough) {
    testing::TempFolder folder;
    testing::CapturedLog log;
    testing::WriteBytes(folder.File("precious"), "keep");
    // The link sits at the path the sink is about to open; following it would append the event to
    // the other file.
    std::filesystem::create_symlink(folder.File("precious"), folder.File("analytics.jsonl"));
    JsonlAnalytics analytics(folder.File("analytics.jsonl"));
    analytics.Start(true, nullptr);
    analytics.DesignEvent("a");
    EXPECT_EQ(analytics.written(), 0);
    EXPECT_EQ(testing::ReadBytes(folder.File("precious")), "keep");
    EXPECT_TRUE(log.Contains("symbolic link")) << log.All();
}

}  // namespace
}  // namespace platform
