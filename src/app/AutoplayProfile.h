#pragma once

#include <optional>
#include <string_view>

namespace app {

// The kinds of player the autoplay bot imitates.
enum class AutoplayProfile { Active, ActiveAds, Casual, Saver };

// "active", "active-ads", "casual", "saver"; nothing for any other text.
std::optional<AutoplayProfile> ParseAutoplayProfile(std::string_view name);
const char* ToString(AutoplayProfile profile);

// What a profile does and leaves alone.
struct AutoplayHabits {
    bool takeAds = false;   // accepts every advert the game offers
    bool upgrades = true;   // spends coins on levels, workers and research
    bool sessions = false;  // plays short sessions with long absences between them
    // Sessions of this many minutes, starting at these local hours (sessions only).
    double sessionMinutes = 10;
    int sessionHours[3] = {8, 13, 19};
};

AutoplayHabits HabitsOf(AutoplayProfile profile);

}  // namespace app
