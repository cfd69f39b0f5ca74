#include "game/refdata/LanguageTable.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/Send.h"
#include "game/refdata/RefDataMgr.h"

namespace game {

namespace {
constexpr size_t kCacheLimit = 4096;  // texts with running numbers come and go

Language Parse(const std::string& name) {
    if (name == ToString(Language::ChineseSimplified)) return Language::ChineseSimplified;
    if (name != ToString(Language::English))
        engine::Log::Warning("unknown language \"" + name + "\"; using English");
    return Language::English;
}

// The table writes a line break as the two characters \ and n.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits "{0} of {1:F2}" into literals and slot numbers; false for a malformed brace.
bool Split(const std::string& format, std::vector<std::string>& literals, std::vector<int>& slots) {
    literals.assign(1, "");
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '{') {
            literals.back() += format[i];
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string::npos || close == i + 1) return false;
        std::string inner = format.substr(i + 1, close - i - 1);
        inner = inner.substr(0, inner.find(':'));
        if (inner.empty() || inner.find_first_not_of("0123456789") != std::string::npos)
            return false;
        slots.push_back(std::stoi(inner));
        literals.emplace_back();
        i = close;
    }
    return true;
}

using Names = std::unordered_map<std::string, std::string>;

// The game fills its formats with numbers, amounts, times and names: a stretch of plain words
// is not an argument, so "{0}s" does not take "coins" apart.
bool Plausible(const std::string& arg, const Names& names) {
    return arg.find_first_of("0123456789") != std::string::npos || names.count(arg) > 0;
}

// Whether text from pos matches the literals and slots from slot i on, filling args.
bool MatchFrom(const std::vector<std::string>& literals, size_t i, const std::string& text,
               size_t pos, std::vector<std::string>& args, const Names& names) {
    // literals[i] has matched up to pos; slot i (if any) comes next.
    if (i == literals.size() - 1) return pos == text.size();
    const std::string& next = literals[i + 1];
    if (next.empty() && i + 1 == literals.size() - 1) {
        if (pos >= text.size()) return false;
        args[i] = text.substr(pos);
        return Plausible(args[i], names);
    }
    for (size_t at = text.find(next, pos + 1); at != std::string::npos;
         at = text.find(next, at + 1)) {
        args[i] = text.substr(pos, at - pos);
        if (Plausible(args[i], names) &&
            MatchFrom(literals, i + 1, text, at + next.size(), args, names))
            return true;
    }
    return false;
}

size_t LiteralLength(const std::vector<std::string>& literals) {
    size_t n = 0;
    for (const std::string& l : literals) n += l.size();
    return n;
}
}  // namespace

std::string_view ToString(Language language) {
    return language == Language::ChineseSimplified ? "ChineseSimplified" : "English";
}

LanguageTable::LanguageTable(engine::World& world)
    : world_(world), stored_("CurLang", std::string(ToString(Language::English))) {
    current_ = Parse(stored_.Value());
    world.Provide<engine::TextTranslator>(this);
}

void LanguageTable::SetCurrent(Language language) {
    if (language == current_) return;
    current_ = language;
    stored_.SetValue(std::string(ToString(language)));
    cache_.clear();
    Send::SendMsg(SendType::LangChange);
}

std::string LanguageTable::Translate(const std::string& text) {
    if (current_ == Language::English || text.empty() || !EnsureLoaded()) return text;
    auto it = cache_.find(text);
    if (it != cache_.end()) return it->second;
    if (cache_.size() >= kCacheLimit) cache_.clear();
    return cache_.emplace(text, Lookup(text)).first->second;
}

std::string LanguageTable::Lookup(const std::string& text) {
    std::string out;
    if (TranslateWhole(text, out)) return out;
    if (text.find('\n') == std::string::npos) return text;
    // A notice made of several table texts, one per line.
    out.clear();
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        std::string shown;
        out += TranslateWhole(line, shown) ? shown : line;
        if (end == std::string::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

bool LanguageTable::TranslateWhole(const std::string& text, std::string& out) const {
    auto it = exact_.find(text);
    if (it != exact_.end()) {
        out = it->second;
        return true;
    }
    for (const Pattern& p : patterns_)
        if (Match(p, text, out)) return true;
    return false;
}

bool LanguageTable::Match(const Pattern& p, const std::string& text, std::string& out) const {
    if (text.compare(0, p.literals[0].size(), p.literals[0]) != 0) return false;
    std::vector<std::string> args(p.slots.size());
    if (!MatchFrom(p.literals, 0, text, p.literals[0].size(), args, exact_)) return false;
    // Put each argument where the Chinese format wants it; names among them are translated.
    const std::vector<std::string>& targetLiterals = p.targetLiterals;
    const std::vector<int>& targetSlots = p.targetSlots;
    out = targetLiterals[0];
    for (size_t i = 0; i < targetSlots.size(); ++i) {
        std::string arg;
        for (size_t j = 0; j < p.slots.size(); ++j)
            if (p.slots[j] == targetSlots[i]) arg = args[j];
        auto name = exact_.find(arg);
        out += name != exact_.end() ? name->second : arg;
        out += targetLiterals[i + 1];
    }
    return true;
}

bool LanguageTable::EnsureLoaded() {
    if (loaded_) return true;
    const RefDataMgr* refs = world_.FindService<RefDataMgr>();
    if (!refs || refs->Languages().Empty()) return false;
    loaded_ = true;
    for (const RefLanguage& row : refs->Languages().Rows()) AddRow(row.Key, row.CN);
    // The most specific format first: "Level {0} Unlock" before "Level {0}".
    std::stable_sort(patterns_.begin(), patterns_.end(), [](const Pattern& a, const Pattern& b) {
        return LiteralLength(a.literals) > LiteralLength(b.literals);
    });
    return true;
}

void LanguageTable::AddRow(const std::string& key, const std::string& cn) {
    std::string from = Unescape(key), to = Unescape(cn);
    if (from.empty() || to.empty() || from == to) return;
    Pattern p;
    if (!Split(from, p.literals, p.slots)) {
        engine::Log::Warning("language table: malformed format \"" + key + "\"");
        return;
    }
    if (p.slots.empty()) {
        exact_.emplace(from, to);
        return;
    }
    // Split once here rather than at every match.
    if (!Split(to, p.targetLiterals, p.targetSlots)) {
        engine::Log::Warning("language table: malformed format \"" + cn + "\"");
        return;
    }
    patterns_.push_back(std::move(p));
}

}  // namespace game
