/*
 * Holds typed preferences and named text documents in memory and saves them together as one JSON
 * file. The constructor loads the file; the setters change memory only and set pending_, and
 * Flush, which the destructor also runs, writes the whole file and then calls onCommit_. A file
 * with unusable content is moved aside and the store starts empty. One that cannot be read or
 * moved sets keepOff_, and Flush then refuses to write. The JSON helpers come in writing and
 * reading pairs that must change together.
 */
#include "platform/FilePreferenceStore.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/TextFiles.h"

namespace platform {

using engine::Log;
using nlohmann::json;

namespace {

constexpr const char* kFormat = "hatchery-preferences";
// Parse accepts this version alone. Raising it sends existing files aside unless Parse also learns
// to read the older layout.
constexpr int kVersion = 1;

// Decodes each character and checks its code. For the bytes C3 A9 the lead gives 3 with one byte
// to follow, and (3 << 6) | 0x29 is 0xE9, which is accepted.
bool IsUtf8(std::string_view s) {
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};  // no overlong forms
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t more = 0;
        uint32_t code = c;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its followers must all be there: a lone C3 at the end leaves 1 byte
        // with more = 1 and is refused.
        if (s.size() - i <= more) return false;
        for (size_t k = 1; k <= more; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // kLeast is indexed by the number of following bytes. C0 80 decodes to 0, below the 0x80
        // that two bytes must reach, so it is refused, as are the surrogates D800 to DFFF.
        if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// JSON holds only UTF-8: other texts (the store keeps every byte) are written as hexadecimal.
json TextToJson(const std::string& s) {
    if (IsUtf8(s)) return s;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(s.size() * 2);
    // unsigned char matters: with a signed one, bytes from 0x80 up would give negative indexes
    // into kDigits.
    for (unsigned char c : s) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0xF];
    }
    // The inner pair makes this an object, which tells it apart from a plain string: the bytes 61
    // FF become {"hex": "61ff"}.
    return json{{"hex", std::move(hex)}};
}

// Reads back both forms TextToJson writes. An object must hold "hex" and nothing else.
bool TextFromJson(const json& v, std::string& out) {
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    if (!v.is_object() || v.size() != 1 || !v.contains("hex") || !v["hex"].is_string())
        return false;
    const auto& hex = v["hex"].get_ref<const std::string&>();
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned byte = 0;
        auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
        // The end pointer is checked too, because from_chars stops quietly at the first bad digit:
        // "0g" would otherwise pass as 0.
        if (r.ec != std::errc() || r.ptr != hex.data() + i + 2) return false;
        out += static_cast<char>(byte);
    }
    return true;
}

// JSON has no NaN or infinities; they are written as text.
json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Every float fits a double exactly, so the value read back is the same float.
    return static_cast<double>(f);
}

bool FloatFromJson(const json& v, float& out) {
    if (v.is_number()) {
        double d = v.get<double>();
        // Checked before narrowing, since a value such as 1e39 lies outside the range of float.
        if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity")
        out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

// One entry, [key, kind, value]; false when it is not one the store writes.
bool EntryFromJson(const json& entry, std::string& key, PreferenceValue& out) {
    // The key may already be filled in when a later check fails, so callers must ignore it on
    // false.
    if (!entry.is_array() || entry.size() != 3 || !TextFromJson(entry[0], key) ||
        !entry[1].is_number_integer())
        return false;
    const json& v = entry[2];
    // The kind is stored as its number, so renumbering PreferenceKind would change the meaning of
    // existing files.
    switch (entry[1].get<int64_t>()) {
        case static_cast<int>(PreferenceKind::Int):
            if (!v.is_number_integer()) return false;
            // Compared at 64 bits before narrowing: 2147483648 is refused instead of turning into
            // a negative int.
            if (v.get<int64_t>() < std::numeric_limits<int>::min() ||
                v.get<int64_t>() > std::numeric_limits<int>::max())
                return false;
            out = static_cast<int>(v.get<int64_t>());
            return true;
        case static_cast<int>(PreferenceKind::Float): {
            float f = 0;
            if (!FloatFromJson(v, f)) return false;
            out = f;
            return true;
        }
        case static_cast<int>(PreferenceKind::String): {
            std::string text;
            if (!TextFromJson(v, text)) return false;
            out = std::move(text);
            return true;
        }
        default:
            return false;
    }
}

json EntryToJson(const std::string& key, const PreferenceValue& value) {
    json v;
    // get_if gives null for a type the value does not hold, so only the matching line fills v.
    if (const int* i = std::get_if<int>(&value)) v = *i;
    if (const float* f = std::get_if<float>(&value)) v = FloatToJson(*f);
    if (const std::string* s = std::get_if<std::string>(&value)) v = TextToJson(*s);
    return json::array({TextToJson(key), static_cast<int>(KindOf(value)), std::move(v)});
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::string path, std::function<void()> onCommit)
    : path_(std::move(path)), onCommit_(std::move(onCommit)) {
    Load();
}

FilePreferenceStore::~FilePreferenceStore() {
    // Last chance to save. onCommit_ may run from here, so whatever it uses must still exist when
    // the store is destroyed.
    Flush();
}

void FilePreferenceStore::Set(const std::string& key, PreferenceValue value) {
    // The game writes back every value on each save; only real changes make a new generation.
    if (const PreferenceValue* current = map_.Find(key); current && SameValue(*current, value))
        return;
    map_.Set(key, std::move(value));
    pending_ = true;
}

void FilePreferenceStore::DeleteKey(const std::string& key) {
    // Deleting a key that is not there leaves nothing to save.
    if (map_.Erase(key)) pending_ = true;
}

void FilePreferenceStore::DeleteAll() {
    // Must be asked before the clearing below, after which both would be empty every time.
    if (map_.Size() > 0 || !documents_.empty()) pending_ = true;
    map_.Clear();
    documents_.clear();
}

// Returns a copy; nullopt means no such document, which differs from a document with empty text.
std::optional<std::string> FilePreferenceStore::GetDocument(const std::string& name) const {
    auto it = documents_.find(name);
    if (it == documents_.end()) return std::nullopt;
    return it->second;
}

void FilePreferenceStore::SetDocument(const std::string& name, const std::string& text) {
    auto it = documents_.find(name);
    // As in Set, storing the same text again does not cause a write.
    if (it != documents_.end() && it->second == text) return;
    documents_[name] = text;
    pending_ = true;
}

// Fills map_ and documents_ directly, not through the setters, so loading by itself does not mark
// anything as pending.
void FilePreferenceStore::Load() {
    TextFiles::ReadResult read = TextFiles::ReadBounded(path_, kMaxFileBytes);
    switch (read.status) {
        case TextFiles::ReadStatus::Missing:
            return;  // a first start
        case TextFiles::ReadStatus::TooLarge:
            MoveAside("more than " + std::to_string(kMaxFileBytes) + " bytes");
            return;
        case TextFiles::ReadStatus::Unreadable:
            // There but unreadable: never write over what may still be a good save.
            keepOff_ = true;
            Log::Error("preferences: cannot read " + path_ +
                       "; keeping preferences in memory only");
            return;
        case TextFiles::ReadStatus::Ok:
            break;
    }
    std::string problem;
    if (!Parse(read.text, problem)) MoveAside(problem);
}

// Failures come at two levels. A wrong format, version or list returns false before anything is
// stored, and the caller moves the file aside; a single bad entry is only skipped and the rest is
// kept.
bool FilePreferenceStore::Parse(const std::string& text, std::string& problem) {
    // The last argument turns exceptions off; bad text gives a discarded value instead.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        problem = "not JSON";
        return false;
    }
    if (!root.is_object() || root.value("format", std::string()) != kFormat ||
        !root.contains("entries") || !root["entries"].is_array()) {
        problem = "not a preference file";
        return false;
    }
    // A missing version counts as 0 and is refused too.
    if (root.value("version", 0) != kVersion) {
        problem = "version " + root["version"].dump() + " is not known";
        return false;
    }
    // A file without "documents" is accepted and simply has none.
    const json& documents = root.contains("documents") ? root["documents"] : json::array();
    if (!documents.is_array()) {
        problem = "not a preference file";
        return false;
    }
    int skipped = 0;
    std::string firstSkipped;
    auto skip = [&](const json& what) {
        // Only the first skipped item is quoted, cut to 80 bytes, to keep the warning short.
        if (skipped++ == 0) firstSkipped = what.dump().substr(0, 80);
    };
    for (const json& entry : root["entries"]) {
        std::string key;
        PreferenceValue value;
        if (EntryFromJson(entry, key, value))
            map_.Set(key, std::move(value));
        else
            skip(entry);
    }
    for (const json& document : documents) {
        std::string name, text;
        if (document.is_array() && document.size() == 2 && TextFromJson(document[0], name) &&
            TextFromJson(document[1], text))
            documents_[name] = std::move(text);
        else
            skip(document);
    }
    if (skipped > 0)
        Log::Warning("preferences: skipped " + std::to_string(skipped) + " unreadable entries in " +
                     path_ + " (the first: " + firstSkipped + ")");
    return true;
}

void FilePreferenceStore::MoveAside(const std::string& problem) {
    map_.Clear();
    documents_.clear();
    std::string aside = TextFiles::MoveAside(path_);
    // An empty result means the file could not be moved. It is still in place, so keepOff_ stops
    // Flush from writing over it.
    if (aside.empty()) {
        keepOff_ = true;
        Log::Error("preferences: " + path_ + " is not a usable store (" + problem +
                   ") and stays where it is; keeping preferences in memory only");
        return;
    }
    Log::Error("preferences: " + path_ + " is not a usable store (" + problem + "); moved it to " +
               aside + " and starting empty");
}

// dump throws on strings that are not UTF-8, so every key, name and text has to pass through
// TextToJson.
std::string FilePreferenceStore::Serialise() const {
    json entries = json::array();
    for (const auto& [key, value] : map_.Entries()) entries.push_back(EntryToJson(key, value));
    json documents = json::array();
    for (const auto& [name, text] : documents_)
        documents.push_back(json::array({TextToJson(name), TextToJson(text)}));
    json root = {{"format", kFormat},
                 {"version", kVersion},
                 {"entries", std::move(entries)},
                 {"documents", std::move(documents)}};
    return root.dump();
}

bool FilePreferenceStore::Flush() {
    // With nothing pending this succeeds even when keepOff_ is set, as there is nothing to lose.
    if (!pending_) return true;
    if (keepOff_) {
        Log::Error("preferences: not saving over " + path_ + ", which could not be read");
        return false;
    }
    // On failure pending_ stays set, so the next Flush tries again.
    if (!TextFiles::WriteAtomic(path_, Serialise())) return false;
    // Cleared before the callback, so a Flush made from inside onCommit_ returns at once instead
    // of writing again.
    pending_ = false;
    if (onCommit_) onCommit_();
    return true;
}

}  // namespace platform
