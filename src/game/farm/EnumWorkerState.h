#pragma once

#include <string_view>

namespace game {

// What a farm hand is doing; see Worker.
enum class EnumWorkerState {
    Idle = 0,
    WalkToPick = 1,
    WalkToBox = 2,
    Pick = 3,
    Boxing = 4,
    ToRest = 5,
    Rest = 6,
};

std::string_view EnumTypeName(EnumWorkerState);
std::string_view ToString(EnumWorkerState value);  // "" for an unnamed value
// By name ignoring letter case, or by the number of a named value; out is left alone on failure.
bool TryParse(std::string_view text, EnumWorkerState& out);

}  // namespace game
