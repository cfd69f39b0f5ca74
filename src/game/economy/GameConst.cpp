/*
 * Gives each shared colour by value, parsed from six hex digits in red, green, blue order, so a
 * caller that changes its copy affects nobody else.
 */
#include "game/economy/GameConst.h"

#include "game/core/ToolFormat.h"

namespace game {

engine::Color GameConst::ColorCyan() {
    return tool::HtmlToColor("00FFFA");
}
engine::Color GameConst::ColorYellow() {
    return tool::HtmlToColor("F0FF00");
}
engine::Color GameConst::ColorRed() {
    return tool::HtmlToColor("FF000E");
}
engine::Color GameConst::ColorNestYellow() {
    return tool::HtmlToColor("FF9B00");
}
engine::Color GameConst::ColorNestGrey() {
    return tool::HtmlToColor("555555");
}
engine::Color GameConst::ColorGreenFill() {
    return tool::HtmlToColor("84FF75");
}
engine::Color GameConst::ColorBlueFill() {
    return tool::HtmlToColor("2DDAFF");
}

}  // namespace game
