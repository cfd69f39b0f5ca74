/*
 * Converts the scene values to and from text through one table, so a new scene needs a row here
 * before it can be printed or parsed.
 */
#include "game/farm/EnumScene.h"

#include <array>

#include "game/core/EnumNames.h"

namespace game {

namespace {
constexpr std::array<EnumName<EnumScene>, 2> kEnumSceneNames{{
    {EnumScene::Coop, "Coop"},
    {EnumScene::Hatch, "Hatch"},
}};
}  // namespace

std::string_view EnumTypeName(EnumScene) {
    return "EnumScene";
}
std::string_view ToString(EnumScene value) {
    return NameOf(value, kEnumSceneNames);
}
bool TryParse(std::string_view text, EnumScene& out) {
    return TryParseEnumName(text, out, kEnumSceneNames);
}

}  // namespace game
