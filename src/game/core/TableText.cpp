/*
 * Trims, compares and converts raw table text without depending on the locale. The typed number
 * readers share one template, which accepts a text only when the whole of it is a number and
 * otherwise says why not. It does not skip blanks, so a padded cell has to be trimmed first. A
 * separate helper shortens texts for the log.
 */
#include "game/core/TableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace game {

bool IsTableSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimTable(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsTableSpace(text[begin])) ++begin;
    while (end > begin && IsTableSpace(text[end - 1])) --end;
    // The result is a view into the caller's text and lives no longer than it; a text of blanks
    // only gives an empty view.
    return text.substr(begin, end - begin);
}

namespace {
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// from_chars takes no leading '+'; the tables may write one.
bool StripPlus(std::string_view& text) {
    if (text.empty() || text.front() != '+') return true;
    text.remove_prefix(1);
    // Refuses a second sign, since from_chars would take the minus left over from "+-5".
    return !text.empty() && text.front() != '-' && text.front() != '+';
}

template <class T>
NumberRead ReadNumber(std::string_view text, T& out) {
    if (!StripPlus(text) || text.empty()) return NumberRead::Invalid;
    // Parsed into a local, so `out` keeps its old value unless the result is Ok.
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    std::from_chars_result result;
    if constexpr (std::is_integral_v<T>) {
        result = std::from_chars(first, last, value, 10);
    } else {
        result = std::from_chars(first, last, value, std::chars_format::general);
    }
    if (result.ec == std::errc::result_out_of_range) {
        // Only a well-formed number can be out of range; anything after it makes it garbage.
        return result.ptr == last ? NumberRead::OutOfRange : NumberRead::Invalid;
    }
    // An int stops at the point of "3.0", which leaves text over and makes it Invalid.
    if (result.ec != std::errc() || result.ptr != last) return NumberRead::Invalid;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars itself accepts "inf" and "nan".
        if (!std::isfinite(value)) return NumberRead::OutOfRange;
    }
    out = value;
    return NumberRead::Ok;
}
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

NumberRead ReadInt(std::string_view text, int& out) {
    return ReadNumber(text, out);
}
NumberRead ReadFloat(std::string_view text, float& out) {
    return ReadNumber(text, out);
}
NumberRead ReadDouble(std::string_view text, double& out) {
    return ReadNumber(text, out);
}

std::optional<bool> ReadBool(std::string_view text) {
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

std::string ClipForLog(std::string_view text) {
    constexpr size_t kMax = 120;
    std::string out;
    size_t cut = std::min(text.size(), kMax);
    // Do not split a UTF-8 sequence.
    if (cut < text.size())
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    std::string_view shown = text.substr(0, cut);
    // The extra 32 bytes hold the size note, even with a 20-digit count.
    out.reserve(shown.size() + 32);
    for (char c : shown) {
        // Without the cast, UTF-8 bytes would be negative where char is signed and be taken for
        // control bytes.
        unsigned char u = static_cast<unsigned char>(c);
        out.push_back(u < 0x20 || u == 0x7F ? '?' : c);
    }
    if (text.size() > kMax) out += "...(" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace game
