#pragma once

#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/AutoplayProfile.h"

namespace app {

// The farm at one moment of an autoplay run.
struct AutoplaySample {
    double seconds = 0;  // game time played
    double days = 0;     // calendar days since the start
    int level = 0;
    int highestType = 0;
    double coins = 0;
    int diamonds = 0;
    double earnPerSec = 0;
    int chickens = 0;
    int capacity = 0;
    int coopLevel = 0;
    AutoplayCounters counters;
};

// The run's time line, milestones and balance checks, written as "timeline.csv" and
// "summary.md" in the report folder.
class AutoplayReport {
  public:
    AutoplayReport(AutoplayProfile profile, unsigned seed, double frameSeconds);

    // Called after every round of decisions; every 30 s of play becomes a row of the CSV.
    void Add(const AutoplaySample& sample, double lastAffordableUpgrade);
    // The balance invariants the run breaks, judged on what it covered: a new top type that
    // lowers earnings, and for the active profile a coop less than half full or a long wait
    // for anything new. The balance regression fails on these.
    std::vector<std::string> Broken(const AutoplayBot& bot) const;
    // The active profile's targets that only a long run can judge (type 20 no sooner than 12
    // hours); reported, not failed on.
    std::vector<std::string> Missed() const;
    bool Write(const std::string& dir, const AutoplayBot& bot, double wallSeconds,
               std::string& error) const;

    // Seconds of play at which each type (index type) was first reached; -1 when not.
    const std::vector<double>& typeTimes() const { return typeSeconds_; }

  private:
    std::string CsvText() const;
    std::string SummaryText(const AutoplayBot& bot, double wallSeconds) const;

    AutoplayProfile profile_;
    unsigned seed_;
    double frameSeconds_;
    std::vector<AutoplaySample> rows_;
    AutoplaySample last_;
    bool any_ = false;
    double nextRow_ = 0;
    std::vector<double> typeSeconds_ = std::vector<double>(21, -1.0);
    std::vector<double> typeDays_ = std::vector<double>(21, -1.0);
    std::vector<double> levelSeconds_;
    // Coop fill after the first ten minutes, and the longest wait for something new.
    double fillSum_ = 0;
    long fillCount_ = 0;
    double longestStretch_ = 0;
    double longestStretchEnd_ = 0;
    // Diamonds earned in each hour of play.
    std::vector<int> diamondsPerHour_;
};

}  // namespace app
