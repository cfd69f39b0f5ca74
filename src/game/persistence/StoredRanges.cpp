/*
 * Finds a key in a fixed table and moves a number outside its range to the nearer end, with a
 * warning. Both Clamp overloads run the same template, which compares as double and returns the
 * caller's type.
 */
#include "game/persistence/StoredRanges.h"

#include <algorithm>
#include <string_view>

#include "engine/Log.h"
#include "game/core/TextFormat.h"

namespace game::StoredRanges {

namespace {

struct Range {
    std::string_view key;  // the whole key, or its fixed part before "{0}"
    bool prefix;
    double low, high;
};

// Counts and levels stay far below the int limit so that any +1 or sum of them is safe.
constexpr double kCount = 1e9;
constexpr double kLevel = 1e6;
constexpr Range kRanges[] = {
    {"GameLevel", false, 1, kLevel},
    {"GameDiamond", false, 0, kCount},
    {"PlayTime", false, 0, kCount},
    {"ActiveTimeKey", false, 0, kCount},
    {"GameTimePerDayKey", false, 0, kCount},
    {"ChickenHighest", false, 1, 20},
    {"TotalCreateChickenCount", false, 0, kCount},
    {"TotalHatchBuyCount", false, 0, kCount},
    {"LevelUpCountKey", false, 1, kCount},
    {"HatchDataBuyCount_type", true, 0, kCount},
    {"chicken _type", true, 0, kLevel},
    {"ResearchData_Item", true, 0, kLevel},
    {"CoopData_Item", true, 0, kLevel},
    {"WorkerData_Level", true, 0, kLevel},
    {"GameCoin", false, 0, 1e300},
    {"GameExp", false, 0, 1e300},
    {"total merge count", false, 0, 1e300},
    {"total collect egg", false, 0, 1e300},
    {"WorkerUnlockCost_Id", true, 0, 1e300},
};

const Range* RangeOf(const std::string& key) {
    // The first matching row wins. "CoopData_Item7" takes the "CoopData_Item" range by prefix,
    // while "GameLevel2" has no range because the GameLevel row needs the whole key.
    for (const Range& r : kRanges)
        if (r.prefix ? key.starts_with(r.key) : key == r.key) return &r;
    return nullptr;
}

template <class T>
T Apply(const std::string& key, T value) {
    const Range* r = RangeOf(key);
    if (!r) return value;
    double v = static_cast<double>(value);
    // Callers must filter out NaN first, as LocalDataBuffer::GetDouble does: it fails both tests,
    // and std::clamp cannot bring it into range.
    if (v >= r->low && v <= r->high) return value;
    // For ChickenHighest, a stored 25 becomes 20 and a stored 0 becomes 1.
    T clamped = static_cast<T>(std::clamp(v, r->low, r->high));
    engine::Log::Warning(Utility::Text::Format(
        "stored value of {0} is out of range: {1}; using {2}", key, value, clamped));
    return clamped;
}

}  // namespace

int Clamp(const std::string& key, int value) {
    return Apply(key, value);
}

double Clamp(const std::string& key, double value) {
    return Apply(key, value);
}

}  // namespace game::StoredRanges
