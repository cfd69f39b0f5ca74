/*
 * Reads a text row's two columns, builds one-argument texts, and forwards the label language to
 * the LanguageTable service of the current world, so no language state is kept here.
 */
#include "game/refdata/RefLanguage.h"

#include "engine/World.h"

namespace game {

void RefLanguage::ReadColumns() {
    Key = GetString("Key");
    CN = GetString("CN");
}

std::optional<std::string> RefLanguage::GetValueParam(const char* key, const FormatArg& arg) {
    if (key == nullptr) return std::nullopt;
    return Utility::Text::Format(key, std::span<const FormatArg>(&arg, 1));
}

Language RefLanguage::curLang() {
    return engine::World::Current().Service<LanguageTable>().current();
}

void RefLanguage::SetCurLang(Language language) {
    engine::World::Current().Service<LanguageTable>().SetCurrent(language);
}

}  // namespace game
