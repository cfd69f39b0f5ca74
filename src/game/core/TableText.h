#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Text helpers shared by the table parser and the cell getters. Numbers are read in one fixed
// form ("." decimal point, no group separators) whatever the machine's locale is.

// Whitespace as the tables mean it: blank, tab, CR, LF, vertical tab, form feed.
bool IsTableSpace(char c);
std::string_view TrimTable(std::string_view text);

// ASCII letters compared without case; other bytes (UTF-8 included) must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

enum class NumberRead { Ok, Invalid, OutOfRange };

// Optional sign and decimal digits, nothing else.
NumberRead ReadInt(std::string_view text, int& out);
// Sign, digits, decimal point, exponent. Infinity and NaN count as out of range: a table value
// that is not finite would poison every formula it reaches.
NumberRead ReadFloat(std::string_view text, float& out);
NumberRead ReadDouble(std::string_view text, double& out);
// "True" or "False" in any letter case.
std::optional<bool> ReadBool(std::string_view text);

// A table text made safe for one log line: control bytes become '?', and long texts (a 10 MB
// cell) are cut with a note of their size.
std::string ClipForLog(std::string_view text);

}  // namespace game
