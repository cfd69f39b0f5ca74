/*
 * Turns the three task enums into their names and back. ToString and TryParse of an enum share one
 * name array, so a name that can be printed can also be parsed.
 */
#include "game/refdata/TaskEnums.h"

#include <array>

#include "game/core/EnumNames.h"

namespace game {

namespace {
// Null has an entry like the others, so the text "Null" parses with success; a true result does
// not prove that the target can be counted.
constexpr std::array<EnumName<TaskTarget>, 6> kTargetNames{{
    {TaskTarget::Null, "Null"},
    {TaskTarget::HatchChicken, "HatchChicken"},
    {TaskTarget::CollectEgg, "CollectEgg"},
    {TaskTarget::PlayTime, "PlayTime"},
    {TaskTarget::Merge, "Merge"},
    {TaskTarget::Worker, "Worker"},
}};

// The values start at 1, so a TaskAddWay{} (0), the default in RefTask, has no entry and prints as
// "".
constexpr std::array<EnumName<TaskAddWay>, 2> kAddWayNames{{
    {TaskAddWay::AnyTime, "AnyTime"},
    {TaskAddWay::OnlyTaskStart, "OnlyTaskStart"},
}};

constexpr std::array<EnumName<TaskState>, 4> kStateNames{{
    {TaskState::NotStart, "NotStart"},
    {TaskState::Start, "Start"},
    {TaskState::Complete, "Complete"},
    {TaskState::GetReward, "GetReward"},
}};
}  // namespace

std::string_view EnumTypeName(TaskTarget) {
    return "TaskTarget";
}
std::string_view ToString(TaskTarget value) {
    return NameOf(value, kTargetNames);
}
bool TryParse(std::string_view text, TaskTarget& out) {
    return TryParseEnumName(text, out, kTargetNames);
}

std::string_view EnumTypeName(TaskAddWay) {
    return "TaskAddWay";
}
std::string_view ToString(TaskAddWay value) {
    return NameOf(value, kAddWayNames);
}
bool TryParse(std::string_view text, TaskAddWay& out) {
    return TryParseEnumName(text, out, kAddWayNames);
}

std::string_view EnumTypeName(TaskState) {
    return "TaskState";
}
std::string_view ToString(TaskState value) {
    return NameOf(value, kStateNames);
}
bool TryParse(std::string_view text, TaskState& out) {
    return TryParseEnumName(text, out, kStateNames);
}

}  // namespace game
