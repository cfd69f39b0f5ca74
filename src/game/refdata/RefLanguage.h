#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/core/TextFormat.h"
#include "game/refdata/LanguageTable.h"
#include "game/refdata/RefBase.h"

namespace game {

// One text of the game with its Chinese form.
class RefLanguage : public RefBase {
  public:
    using KeyType = std::string;
    static constexpr std::string_view kClassName = "RefLanguage";
    static constexpr std::string_view kKeyName = "Key";

    std::string_view GetFirstKeyName() const override { return kKeyName; }
    std::string_view ClassName() const override { return kClassName; }

    std::string Key;  // row key, the text key
    std::string CN;   // the text in Chinese

    // The text shown for a key: the key itself. Every text the game shows is written as it
    // should appear, so the table is a record of the texts, not a lookup in the way.
    static std::string GetValue(std::string_view key) { return std::string(key); }
    // The key used as a format with one argument: "Level {0}" with 5 gives "Level 5". Nothing
    // for a null key.
    static std::optional<std::string> GetValueParam(const char* key, const FormatArg& arg);

    // The current language of the labels (stored); setting another sends LangChange.
    static Language curLang();
    static void SetCurLang(Language language);

  protected:
    void ReadColumns() override;
};

}  // namespace game
