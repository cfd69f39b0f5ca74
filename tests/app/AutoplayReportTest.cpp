#include "app/AutoplayReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptSessionFixture.h"
#include "app/AutoplayBot.h"
#include "app/AutoplayProfile.h"

namespace {

bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// A report fed by hand: samples every 30 s of play, with the coop holding `chickens` of
// `capacity` places after the opening minutes.
class AutoplayReportTest : public apptest::ScriptSessionTest {
  protected:
    void SetUp() override { StartSession("hatchery-autoplayreport-", ""); }
    void Feed(app::AutoplayReport& report, double untilMinutes, int chickens, int capacity,
              int typeTwentyAtMinute = -1) {
        for (double m = 0; m <= untilMinutes; m += 0.5) {
            app::AutoplaySample s;
            s.seconds = m * 60;
            s.level = 1;
            s.highestType = typeTwentyAtMinute >= 0 && m >= typeTwentyAtMinute ? 20 : 1;
            s.chickens = m < 10 ? 1 : chickens;
            s.capacity = capacity;
            // Something affordable all along: only the coop decides.
            report.Add(s, s.seconds);
        }
    }
};

TEST_F(AutoplayReportTest, ACoopLessThanHalfFullAfterTheOpeningBreaksTheActiveRun) {
    app::AutoplayBot bot(*session, app::HabitsOf(app::AutoplayProfile::Active));
    struct Case {
        int chickens, capacity;
        bool broken;
    } cases[] = {{2, 6, true}, {3, 7, true}, {3, 6, false}, {5, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chickens) + "/" + std::to_string(c.capacity));
        app::AutoplayReport report(app::AutoplayProfile::Active, 1, 0.05);
        // The first ten minutes, nearly empty, do not count.
        Feed(report, 60, c.chickens, c.capacity);
        EXPECT_EQ(Mentions(report.Broken(bot), "% full"), c.broken);
    }
    // Other profiles play differently; only the active one is held to it.
    app::AutoplayReport saver(app::AutoplayProfile::Saver, 1, 0.05);
    Feed(saver, 60, 1, 8);
    EXPECT_FALSE(Mentions(saver.Broken(bot), "% full"));
}

TEST_F(AutoplayReportTest, TypeTwentyBeforeTwelveHoursIsAMissedTarget) {
    app::AutoplayReport early(app::AutoplayProfile::Active, 1, 0.05);
    Feed(early, 12 * 60, 4, 6, 11 * 60);
    EXPECT_TRUE(Mentions(early.Missed(), "12 hours (11:00:00)"));
    app::AutoplayReport late(app::AutoplayProfile::Active, 1, 0.05);
    Feed(late, 13 * 60, 4, 6, 12 * 60 + 30);
    EXPECT_TRUE(late.Missed().empty());
}

}  // namespace
