#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

// Number and composite text formatting in one fixed culture: "." as the decimal separator, no
// group separators, the same text on every machine. Storage keys and saved doubles depend on
// it, so it must never follow the system locale.
//
// Numbers are first cut to 15 significant digits (double) or 7 (float), correctly rounded;
// every format then works on those digits:
//   default ("{0}")  digits without trailing zeros, exponent form ("1E+20", "1.5E-07") when the
//                    decimal exponent is at least the digit count or -5 and below;
//   "Fn"             fixed point with n decimals, the digits rounded half away from zero
//                    (1.15 with F1 is "1.2"); "F" alone is F2;
//   "Dn"             integers only: at least n digits, zeros after the sign ("-0003").
// A value that rounds to zero never shows a minus sign. Infinities and NaN are written
// "Infinity", "-Infinity" and "NaN" in every format, and read back by ParseDouble.

namespace game {

// Integers and bools; plain char is a one-letter text, wide character types are left out.
template <class T>
concept FormatInteger =
    std::integral<T> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// One argument of Utility::Text::Format: an integer, a double, a float, a bool or a text.
class FormatArg {
  public:
    enum class Kind { Int, UInt, Double, Float, Bool, String };

    template <FormatInteger T>
    FormatArg(T value) {  // implicit on purpose: arguments are written bare
        if constexpr (std::same_as<T, bool>) {
            value_ = value;
        } else if constexpr (std::same_as<T, char>) {
            value_ = std::string(1, value);
        } else if constexpr (std::is_signed_v<T>) {
            value_ = static_cast<int64_t>(value);
        } else {
            value_ = static_cast<uint64_t>(value);
        }
    }
    FormatArg(double value) : value_(value) {}
    FormatArg(float value) : value_(value) {}
    // A null text formats as an empty one.
    FormatArg(const char* text) : value_(std::string(text ? text : "")) {}
    FormatArg(std::string text) : value_(std::move(text)) {}
    FormatArg(std::string_view text) : value_(std::string(text)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    int64_t asInt() const { return std::get<int64_t>(value_); }
    uint64_t asUInt() const { return std::get<uint64_t>(value_); }
    double asDouble() const { return std::get<double>(value_); }
    float asFloat() const { return std::get<float>(value_); }
    bool asBool() const { return std::get<bool>(value_); }
    const std::string& asString() const { return std::get<std::string>(value_); }

  private:
    // Order matches Kind.
    std::variant<int64_t, uint64_t, double, float, bool, std::string> value_;
};

namespace Utility::Text {

// Composite formatting: "{0}", "{1:D2}", "{0:F1}", "{0,5}", "{{" and "}}" for braces.
// A null format throws KorvelException("Format is invalid"), a programming error. Format texts
// may come from data, so a bad item (no such argument, a malformed placeholder, a format the
// value cannot take, such as D2 on a double) is logged as an error and left in the text as
// written; a lone "}" is logged and kept.
std::string FormatArgs(const char* format, std::span<const FormatArg> args);

inline std::string Format(const char* format) {
    return FormatArgs(format, {});
}

inline std::string Format(const char* format, std::span<const FormatArg> args) {
    return FormatArgs(format, args);
}

template <class T>
concept FormatArgument = std::constructible_from<FormatArg, const T&>;

template <FormatArgument First, FormatArgument... Rest>
std::string Format(const char* format, const First& first, const Rest&... rest) {
    const FormatArg list[] = {FormatArg(first), FormatArg(rest)...};
    return FormatArgs(format, list);
}

}  // namespace Utility::Text

// Default text of a double (15 significant digits) and of a float (7).
std::string DoubleToText(double value);
std::string FloatToText(float value);

// "Fn" of a double or float; decimals outside 0..99 are clamped.
std::string DoubleToFixed(double value, int decimals);
std::string FloatToFixed(float value, int decimals);
void AppendDoubleFixed(std::string& out, double value, int decimals);

// How a double is saved: the default text, 15 significant digits, so 0.1 + 0.2 saves as "0.3"
// and reads back as 0.3.
std::string DoubleToStorageText(double value);

// Reads what DoubleToStorageText writes, and any plain decimal number: optional blanks around,
// an optional sign, digits with an optional "." and an optional exponent ("1E+20", "2.5e-3"),
// or "Infinity", "-Infinity", "NaN" (any letter case). Anything else ("1,5", hex, trailing
// text) gives nothing, and so does a number of 1E+309 or more. Numbers too small for a double
// read as zero; those just past the largest double (its own 15-digit text among them) read as
// the largest double.
std::optional<double> TryParseDouble(std::string_view text);
// The same, with a warning in the log and def when the text is not a number.
double ParseDouble(std::string_view text, double def);

}  // namespace game
