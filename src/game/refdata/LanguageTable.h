#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/TextTranslator.h"
#include "game/persistence/LocalBindValue.h"

namespace engine {
class World;
}

namespace game {

enum class Language { English = 0, ChineseSimplified = 1 };
std::string_view ToString(Language language);

// The language the labels are shown in, and the translation of what they hold. Labels keep
// the English texts the game writes; on screen each is looked up in the language table, as a
// whole or as one of its format texts ("LV {0}" turns "LV 12" into its Chinese form with 12),
// line by line when the whole is not in the table. A text the table does not know shows as it
// is. The choice is stored under "CurLang".
class LanguageTable : public engine::TextTranslator {
  public:
    // Becomes the world's translator and reads the stored choice.
    explicit LanguageTable(engine::World& world);

    Language current() const { return current_; }
    // Stores the choice and sends LangChange when it changes.
    void SetCurrent(Language language);

    std::string Translate(const std::string& text) override;

  private:
    struct Pattern {
        std::vector<std::string> literals;        // text before each slot, and after the last
        std::vector<int> slots;                   // argument number of each slot
        std::vector<std::string> targetLiterals;  // the Chinese format, split the same way
        std::vector<int> targetSlots;
    };
    // Builds the lookups from the loaded table on first use; false while it is not loaded.
    bool EnsureLoaded();
    void AddRow(const std::string& key, const std::string& cn);
    bool TranslateWhole(const std::string& text, std::string& out) const;
    bool Match(const Pattern& p, const std::string& text, std::string& out) const;
    std::string Lookup(const std::string& text);

    engine::World& world_;
    LocalBindStringValue stored_;
    Language current_ = Language::English;
    bool loaded_ = false;
    std::unordered_map<std::string, std::string> exact_;
    std::vector<Pattern> patterns_;
    std::unordered_map<std::string, std::string> cache_;
};

}  // namespace game
