/*
 * Turns a stream of samples from one autoplay run into milestones, running totals and spaced-out
 * rows, then judges them and renders them as text. Add has to be called in order of play time,
 * because it compares each sample with the one before it. The const methods read only what Add has
 * gathered, plus the events and refusals held by the bot they are given. Write saves both texts,
 * and the summary calls Broken and Missed for its balance section.
 */
#include "app/AutoplayReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace {
// Seconds of play, apart from kMinFill, which is a share of the coop's capacity.
constexpr double kRowEvery = 30;
constexpr double kFillFrom = 10 * 60;
constexpr double kStretchWithin = 8 * 3600;
constexpr double kLongestStretch = 20 * 60;
constexpr double kTopTypeNotBefore = 12 * 3600;
constexpr double kMinFill = 0.5;

// Drops the fraction and lets the hours run past 24, so 93784.9 becomes "26:03:04".
std::string Clock(double seconds) {
    long s = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// Keeps six significant digits and switches to an exponent for large values: 1234567 becomes
// "1.23457e+06".
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}
}  // namespace

AutoplayReport::AutoplayReport(AutoplayProfile profile, unsigned seed, double frameSeconds)
    : profile_(profile), seed_(seed), frameSeconds_(frameSeconds) {}

// Updates the milestones, sums and rows from one sample. The comparisons with last_ need the
// previous sample, so last_ is replaced at the very end.
void AutoplayReport::Add(const AutoplaySample& s, double lastAffordableUpgrade) {
    for (int t = 1; t <= std::min(s.highestType, 20); ++t)
        if (typeSeconds_[t] < 0) {
            // A jump over several types stamps them all with the same moment: going from 3 to 5
            // fills both 4 and 5. A time already set is never overwritten, and the cap of 20 keeps
            // the index inside the 21 entries.
            typeSeconds_[t] = s.seconds;
            typeDays_[t] = s.days;
        }
    while (static_cast<int>(levelSeconds_.size()) < s.level) levelSeconds_.push_back(s.seconds);
    // The capacity test avoids a division by zero. Each sample weighs the same, however much play
    // lies between two of them.
    if (s.seconds >= kFillFrom && s.capacity > 0) {
        fillSum_ += static_cast<double>(s.chickens) / s.capacity;
        ++fillCount_;
    }
    // The wait runs from the later of two moments: when the current top type was reached and when
    // an upgrade was last affordable. With type 6 reached at 1000 s and an upgrade affordable at
    // 1500 s, a sample at 2900 s gives a wait of 1400 s. Samples later than eight hours no longer
    // count.
    if (s.seconds <= kStretchWithin) {
        double since =
            std::max(typeSeconds_[std::clamp(s.highestType, 1, 20)], lastAffordableUpgrade);
        if (s.seconds - since > longestStretch_) {
            longestStretch_ = s.seconds - since;
            longestStretchEnd_ = s.seconds;
        }
    }
    // Only a rise in the balance counts as earned, so spending is not subtracted and the diamonds
    // held at the first sample are left out. A gain at 7200 s goes to index 2, and hours without
    // one are filled with 0.
    if (any_ && s.diamonds > last_.diamonds) {
        size_t hour = static_cast<size_t>(s.seconds / 3600);
        if (diamondsPerHour_.size() <= hour) diamondsPerHour_.resize(hour + 1, 0);
        diamondsPerHour_[hour] += s.diamonds - last_.diamonds;
    }
    // The next row is due 30 s after the row just stored, not on a fixed grid: samples at 0, 20
    // and 40 s give rows at 0 and 40, with the next due at 70.
    if (!any_ || s.seconds >= nextRow_) {
        rows_.push_back(s);
        nextRow_ = s.seconds + kRowEvery;
    }
    last_ = s;
    any_ = true;
}

std::vector<std::string> AutoplayReport::Broken(const AutoplayBot& bot) const {
    std::vector<std::string> broken;
    for (const TopTypeEvent& e : bot.topTypeEvents())
        if (e.earnAfter < e.earnBefore)
            broken.push_back("type " + std::to_string(e.type) + " at " + Clock(e.seconds) +
                             " lowered earnings from " + Num(e.earnBefore) + " to " +
                             Num(e.earnAfter) + " per second");
    // The checks above apply to every profile; those below only to the active one.
    if (profile_ != AutoplayProfile::Active) return broken;
    // A run that ended before ten minutes has no fill samples, so it is not judged on fill.
    if (fillCount_ > 0 && fillSum_ / fillCount_ < kMinFill)
        broken.push_back("the coop was on average only " + Num(100 * fillSum_ / fillCount_) +
                         " % full after the first ten minutes");
    if (longestStretch_ > kLongestStretch)
        broken.push_back("nothing new for " + Clock(longestStretch_) + " until " +
                         Clock(longestStretchEnd_));
    return broken;
}

std::vector<std::string> AutoplayReport::Missed() const {
    std::vector<std::string> missed;
    if (profile_ != AutoplayProfile::Active) return missed;
    // A negative time means type 20 was never reached, which meets this target.
    if (typeSeconds_[20] >= 0 && typeSeconds_[20] < kTopTypeNotBefore)
        missed.push_back("type 20 no sooner than 12 hours (" + Clock(typeSeconds_[20]) + ")");
    return missed;
}

std::string AutoplayReport::CsvText() const {
    std::ostringstream out;
    // The column names must stay in the same order as the fields written in the loop below.
    out << "minutes,days,level,highestType,coins,diamonds,earnPerSec,chickens,capacity,"
           "coopLevel,purchases,merges,upgrades,adverts,gifts,tasks,sold\n";
    for (const AutoplaySample& s : rows_) {
        const AutoplayCounters& c = s.counters;
        out << Num(s.seconds / 60) << ',' << Num(s.days) << ',' << s.level << ',' << s.highestType
            << ',' << Num(s.coins) << ',' << s.diamonds << ',' << Num(s.earnPerSec) << ','
            << s.chickens << ',' << s.capacity << ',' << s.coopLevel << ',' << c.purchases << ','
            << c.merges << ',' << c.upgrades << ',' << c.adverts << ',' << c.gifts << ',' << c.tasks
            << ',' << c.sold << '\n';
    }
    return out.str();
}

std::string AutoplayReport::SummaryText(const AutoplayBot& bot, double wallSeconds) const {
    std::ostringstream out;
    const AutoplayCounters& c = last_.counters;
    out << "# Autoplay: " << ToString(profile_) << "\n\n"
        << "- seed " << seed_ << ", frames of " << Num(frameSeconds_) << " s\n"
        << "- played " << Clock(last_.seconds) << " over " << Num(last_.days)
        << " calendar days in " << Num(wallSeconds) << " s of wall time\n"
        << "- at the end: type " << last_.highestType << ", level " << last_.level << ", "
        << Num(last_.earnPerSec) << " coins/s, " << last_.diamonds << " diamonds, coop level "
        << last_.coopLevel << " (" << last_.chickens << "/" << last_.capacity << ")\n"
        << "- " << c.purchases << " purchases, " << c.merges << " merges, " << c.upgrades
        << " upgrades, " << c.adverts << " adverts, " << c.gifts << " gifts, " << c.tasks
        << " tasks, " << c.sold << " sold, " << c.refusedClicks << " refused clicks\n"
        << "- coop on average " << Num(fillCount_ ? 100 * fillSum_ / fillCount_ : 0)
        << " % full after the first ten minutes; longest wait for a new type or an affordable "
           "upgrade "
        << Clock(longestStretch_)
        << "\n\n## Types\n\n| type | played | day | coins/s before | "
           "after |\n|---|---|---|---|---|\n";
    // Starts at 2, leaving out type 1. A type without an event keeps its earnings cells empty;
    // with several events for one type, the last one is shown.
    for (int t = 2; t <= 20; ++t) {
        if (typeSeconds_[t] < 0) continue;
        std::string before = "", after = "";
        for (const TopTypeEvent& e : bot.topTypeEvents())
            if (e.type == t) {
                before = Num(e.earnBefore);
                after = Num(e.earnAfter);
            }
        out << "| " << t << " | " << Clock(typeSeconds_[t]) << " | " << Num(typeDays_[t]) << " | "
            << before << " | " << after << " |\n";
    }
    out << "\n## Levels\n\n| level | played |\n|---|---|\n";
    // Index l holds the time of level l + 1. The table lists levels 2 to 11 one by one, then every
    // fifth: 16, 21 and so on.
    for (size_t l = 1; l < levelSeconds_.size(); l += (l < 10 ? 1 : 5))
        out << "| " << l + 1 << " | " << Clock(levelSeconds_[l]) << " |\n";
    out << "\n## Diamonds earned per hour of play\n\n| hour | diamonds |\n|---|---|\n";
    for (size_t h = 0; h < diamondsPerHour_.size(); ++h)
        out << "| " << h + 1 << " | " << diamondsPerHour_[h] << " |\n";
    std::vector<std::string> broken = Broken(bot), missed = Missed();
    out << "\n## Balance checks\n\n";
    if (broken.empty() && missed.empty()) out << "All hold.\n";
    for (const std::string& b : broken) out << "- broken: " << b << "\n";
    for (const std::string& m : missed) out << "- target not met: " << m << "\n";
    if (!bot.refusals().empty()) {
        out << "\n## Refused clicks (first kinds)\n\n";
        for (const std::string& r : bot.refusals()) out << "- " << r << "\n";
    }
    return out.str();
}

bool AutoplayReport::Write(const std::string& dir, const AutoplayBot& bot, double wallSeconds,
                           std::string& error) const {
    std::error_code ec;
    // The error code only keeps this call from throwing. If the folder could not be made, the
    // streams below fail to open and that is reported instead.
    std::filesystem::create_directories(dir, ec);
    std::ofstream csv(std::filesystem::path(dir) / "timeline.csv");
    std::ofstream summary(std::filesystem::path(dir) / "summary.md");
    if (!csv || !summary) {
        error = "cannot write the report into " + dir;
        return false;
    }
    csv << CsvText();
    summary << SummaryText(bot, wallSeconds);
    return static_cast<bool>(csv) && static_cast<bool>(summary);
}

}  // namespace app
