#pragma once

#include <string_view>

namespace game {

// What a task counts. Null is counted by nothing.
enum class TaskTarget {
    Null = 0,
    HatchChicken = 1,
    CollectEgg = 2,
    PlayTime = 3,
    Merge = 4,
    Worker = 5
};

// When a task starts counting: from the first start of the game, or once it is on show.
enum class TaskAddWay { AnyTime = 1, OnlyTaskStart = 2 };

enum class TaskState { NotStart = 0, Start = 1, Complete = 2, GetReward = 3 };

// Each: "" for an unnamed value; parse by name ignoring letter case, or by the number of a named
// value, leaving out alone on failure.
std::string_view EnumTypeName(TaskTarget);
std::string_view ToString(TaskTarget value);
bool TryParse(std::string_view text, TaskTarget& out);

std::string_view EnumTypeName(TaskAddWay);
std::string_view ToString(TaskAddWay value);
bool TryParse(std::string_view text, TaskAddWay& out);

std::string_view EnumTypeName(TaskState);
std::string_view ToString(TaskState value);
bool TryParse(std::string_view text, TaskState& out);

}  // namespace game
