#pragma once

#include <string_view>

namespace game {

// The tutorial steps. Storage keys use the names, so the names must never change.
enum class GuideId {
    Merge = 0,
    CollectEgg = 1,
    HatchBtn = 2,
    HatchItem = 3,
    HatchNowBtn = 4,
    HatchGet = 5,
    HatchClose = 6,
    BtnUpgrade = 7,
    BtnWorker = 8,
    BtnUnlockWorker = 9,
    LevelUp = 10,
    BtnUpgrade2 = 11,
    BtnUpgradeChicken = 12,
};
inline constexpr int kGuideIdCount = 13;

// Where one tutorial step is.
enum class State { NotStart = 0, Starting = 1, Completed = 2 };

// Each: "" for an unnamed value; parse by name ignoring letter case, or by the number of a named
// value, leaving out alone on failure.
std::string_view EnumTypeName(GuideId);
std::string_view ToString(GuideId value);
bool TryParse(std::string_view text, GuideId& out);

std::string_view EnumTypeName(State);
std::string_view ToString(State value);
bool TryParse(std::string_view text, State& out);

}  // namespace game
