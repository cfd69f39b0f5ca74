/*
 * Maps play profiles to and from their option names through one table, and turns a profile into
 * the habits that steer a run. A profile needs a row in kNames to be parsed or printed.
 */
#include "app/AutoplayProfile.h"

namespace app {

namespace {
struct Named {
    AutoplayProfile profile;
    const char* name;
};
constexpr Named kNames[] = {{AutoplayProfile::Active, "active"},
                            {AutoplayProfile::ActiveAds, "active-ads"},
                            {AutoplayProfile::Casual, "casual"},
                            {AutoplayProfile::Saver, "saver"}};
}  // namespace

std::optional<AutoplayProfile> ParseAutoplayProfile(std::string_view name) {
    for (const Named& n : kNames)
        if (name == n.name) return n.profile;
    return std::nullopt;
}

const char* ToString(AutoplayProfile profile) {
    for (const Named& n : kNames)
        if (n.profile == profile) return n.name;
    return "?";
}

AutoplayHabits HabitsOf(AutoplayProfile profile) {
    // Fields not assigned below keep the struct's own defaults, whatever the profile.
    AutoplayHabits h;
    h.takeAds = profile == AutoplayProfile::ActiveAds;
    h.upgrades = profile != AutoplayProfile::Saver;
    h.sessions = profile == AutoplayProfile::Casual;
    return h;
}

}  // namespace app
