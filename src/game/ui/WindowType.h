#pragma once

#include <string_view>

namespace game {

// The layer a window is placed on; each has its own canvas under UIRootTwoD.
enum class WindowType { Normal = 0, Modal = 1, Tips = 2, System = 3 };

// How a window comes in and goes out (one value for the open and one for the close animation).
enum class OpenAnimType {
    None = 0,
    Position = 1,
    Scale = 2,
    Alpha = 3,
    ScaleAndAlpha = 4,
    Custom = 5
};

std::string_view EnumTypeName(WindowType);
std::string_view ToString(WindowType value);  // "" for an unnamed value
// By name ignoring letter case, or by the number of a named value; out is left alone on failure.
bool TryParse(std::string_view text, WindowType& out);

std::string_view EnumTypeName(OpenAnimType);
std::string_view ToString(OpenAnimType value);
bool TryParse(std::string_view text, OpenAnimType& out);

}  // namespace game
