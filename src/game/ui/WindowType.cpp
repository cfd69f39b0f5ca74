/*
 * Pairs the two window enums with their names in constant tables. ToString and TryParse read the
 * same table, so a name written out is one that can be read back in. A new enumerator needs a row
 * here and a larger array size.
 */
#include "game/ui/WindowType.h"

#include <array>

#include "game/core/EnumNames.h"

namespace game {

namespace {
constexpr std::array<EnumName<WindowType>, 4> kWindowTypes{{
    {WindowType::Normal, "Normal"},
    {WindowType::Modal, "Modal"},
    {WindowType::Tips, "Tips"},
    {WindowType::System, "System"},
}};
constexpr std::array<EnumName<OpenAnimType>, 6> kAnimTypes{{
    {OpenAnimType::None, "None"},
    {OpenAnimType::Position, "Position"},
    {OpenAnimType::Scale, "Scale"},
    {OpenAnimType::Alpha, "Alpha"},
    {OpenAnimType::ScaleAndAlpha, "ScaleAndAlpha"},
    {OpenAnimType::Custom, "Custom"},
}};
}  // namespace

// The parameter only picks the overload by its type; its value is not used.
std::string_view EnumTypeName(WindowType) {
    return "WindowType";
}
std::string_view ToString(WindowType value) {
    return NameOf(value, kWindowTypes);
}
bool TryParse(std::string_view text, WindowType& out) {
    return TryParseEnumName(text, out, kWindowTypes);
}

std::string_view EnumTypeName(OpenAnimType) {
    return "OpenAnimType";
}
std::string_view ToString(OpenAnimType value) {
    return NameOf(value, kAnimTypes);
}
bool TryParse(std::string_view text, OpenAnimType& out) {
    return TryParseEnumName(text, out, kAnimTypes);
}

}  // namespace game
