/*
 * Checks the exact text of each event the game reports and the way it reaches the analytics
 * service. DataUpload builds the name and hands it to AnalyticsManager, which sends it to the
 * service given to Init, or queues it while there is none. The journal of that service is what the
 * tests compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameTestWorld.h"
#include "game/ads/AdsTestSupport.h"
#include "game/ads/AnalyticsManager.h"
#include "game/ads/DataUpload.h"
#include "game/ads/SDKBundle.h"

namespace game {
namespace {

using testing::JournalAnalytics;

class DataUploadTest : public ::testing::Test {
  protected:
    // The members are complete before this body runs, so the world exists when the manager is
    // asked for. The service is declared ahead of the world and therefore outlives it.
    DataUploadTest() { AnalyticsManager::Instance().Init(&analytics); }
    JournalAnalytics analytics;
    testing::GameTestWorld w;
};

TEST_F(DataUploadTest, EventNamesCarryTheirNumberInAtLeastFourDigits) {
    struct Case {
        std::function<void()> send;
        std::vector<std::string> events;
    };
    // Numbers are padded with zeros to four digits and never cut: 7 becomes 0007, 12345 stays
    // whole. A minus sign does not count as a digit, so -3 becomes -0003. The second argument of
    // BuyChicken and MergeChicken does not appear in the name.
    const Case cases[] = {
        {[] { DataUpload::BuyChicken(3, 1); }, {"BuyChicken:0003"}},
        {[] { DataUpload::MergeChicken(20, 1); }, {"MergeChicken:0020"}},
        {[] { DataUpload::LevelUp(1); }, {"LevelUp:0001"}},
        {[] { DataUpload::LevelUp(12345); }, {"LevelUp:12345"}},
        {[] { DataUpload::Minute(100); }, {"Minute:0100"}},
        {[] { DataUpload::Minute(0); }, {"Minute:0000"}},
        {[] { DataUpload::ChickenUnlock(7); }, {"Chicken:0007"}},
        {[] { DataUpload::ChickenLevel50(5); }, {"ChickenLevel50:0005"}},
        {[] { DataUpload::CoopLevel(-3); }, {"CoopLevel:-0003"}},
        {[] { DataUpload::Worker(0); }, {"Worker:0001"}},  // players count workers from 1
        {[] { DataUpload::DisplayRv("FlyCoin"); }, {"ad_FlyCoin_BtnDisplay"}},
        {[] { DataUpload::ClickRv("Coin"); }, {"ad_Coin_Click"}},
        {[] { DataUpload::ShowRv("Offline"); }, {"ad_Offline_Done", "ad_reward_total"}},
        {[] { DataUpload::TotalInter(); }, {"ad_Interstitial"}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty journal, so an extra event fails the comparison as well
        // as a missing one.
        analytics.journal.clear();
        c.send();
        std::vector<std::string> expected;
        for (const auto& e : c.events) expected.push_back("design " + e);
        EXPECT_EQ(analytics.journal, expected) << c.events.front();
    }
}

TEST(AnalyticsQueueTest, EventsBeforeTheServiceStartsGoOutInOrderOnceItHas) {
    JournalAnalytics analytics;
    testing::GameTestWorld w;
    auto& manager = AnalyticsManager::Instance();
    DataUpload::LevelUp(1);
    // An advert event between two design events shows that both kinds share one queue; with a
    // queue for each, the order below would be lost.
    manager.TrackAdEvent(platform::AdAction::Request, platform::AdType::RewardedVideo, "Admob",
                         "ad_Total_Reward_Request");
    DataUpload::Minute(0);
    EXPECT_FALSE(manager.IsStarted());
    EXPECT_EQ(manager.QueuedCount(), 3u);
    EXPECT_TRUE(w.Logged("queued event LevelUp:0001"));
    EXPECT_TRUE(analytics.journal.empty());

    // Init starts the service and empties the queue within the call, with no frame needed.
    manager.Init(&analytics);
    EXPECT_TRUE(analytics.consentGiven);
    EXPECT_EQ(analytics.journal,
              (std::vector<std::string>{"design LevelUp:0001",
                                        "ad request rewarded_video Admob ad_Total_Reward_Request",
                                        "design Minute:0000"}));
    EXPECT_TRUE(w.Logged("sent 3 queued events"));
    EXPECT_EQ(manager.QueuedCount(), 0u);

    // Once started, an event goes straight out.
    DataUpload::TotalInter();
    EXPECT_EQ(analytics.journal.back(), "design ad_Interstitial");
    EXPECT_TRUE(w.Logged("Send design event ad_Interstitial"));
}

TEST(AnalyticsQueueTest, OnlyTheServiceKindReceivesEvents) {
    JournalAnalytics analytics;
    testing::GameTestWorld w;
    AnalyticsManager::Instance().Init(&analytics);
    const SDKBundle::AnalyticsProvider own[] = {SDKBundle::AnalyticsProvider::TaviAnalytics};
    SDKBundle::TrackCustomEvent("nobody", own);
    const SDKBundle::AnalyticsProvider both[] = {SDKBundle::AnalyticsProvider::TaviAnalytics,
                                                 SDKBundle::AnalyticsProvider::AnalyticsService};
    SDKBundle::TrackCustomEvent("service", both);
    // The first event names only the other provider and is dropped. The second names both and
    // still arrives just once.
    EXPECT_EQ(analytics.journal, std::vector<std::string>{"design service"});
}

}  // namespace
}  // namespace game
