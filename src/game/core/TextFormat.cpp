/*
 * Formats text with numbered placeholders and converts numbers to and from text, independent of
 * the locale. A number first becomes a Decimal, a short list of significant digits with a scale,
 * and the fixed and general writers work from those digits rather than from the binary value.
 * FormatArgs scans the format, parses each placeholder, appends its argument and pads the result;
 * a faulty placeholder is logged and left in the text as written. The parser checks the whole
 * grammar before it converts, and reads back what the general writer produces, including NaN and
 * the infinities. No state is kept between calls.
 */
#include "game/core/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/Log.h"
#include "game/core/KorvelException.h"

namespace game {

namespace {

// Significant digits kept from a double and from a float. Cutting here hides binary noise: 0.1 +
// 0.2 becomes 0.3.
constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
// Also the largest precision two digits can spell, which is what ParseNumberFormat accepts.
constexpr int kMaxPrecision = 99;
constexpr int kMaxWidth = 999;

// A finite number as decimal digits: value = 0.d1 d2 d3 ... times 10^scale. No leading zeros,
// no trailing zeros; count 0 is zero.
struct Decimal {
    bool negative = false;
    // Position of the decimal point relative to the first digit: 1234.5 has scale 4, 0.05 has
    // scale -1.
    int scale = 0;
    int count = 0;
    // Characters without a terminator; the largest uint64_t needs 20 of them.
    char digits[24] = {};
};

// Restores the canonical form after digits were filled in. A number left without digits is zero
// and loses its sign, so no "-0" is written.
void TrimTrailingZeros(Decimal& d) {
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    if (d.count == 0) {
        d.scale = 0;
        d.negative = false;
    }
}

// Correctly rounded to `precision` significant digits; all later rounding works on these.
template <class T>
Decimal FromFloating(T value, int precision) {
    Decimal d;
    // Negative zero also ends here and is written without a sign. The value must be finite;
    // callers deal with infinities and NaN first.
    if (value == 0) return d;
    d.negative = std::signbit(value);
    char buf[64];
    // Scientific form has one digit before the point, so precision - 1 digits after it give
    // `precision` in total.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, precision - 1);
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && d.count < static_cast<int>(sizeof d.digits))
            d.digits[d.count++] = *p;
    }
    int exponent = 0;
    // The exponent is written with a sign, and from_chars for integers does not take a '+'.
    if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);
    // Scientific form is d1.d2..., Decimal is 0.d1d2..., hence one more: 1.2345e+03 gets scale 4.
    d.scale = exponent + 1;
    TrimTrailingZeros(d);
    return d;
}

Decimal FromInteger(uint64_t magnitude, bool negative) {
    Decimal d;
    const auto res = std::to_chars(d.digits, d.digits + sizeof d.digits, magnitude);
    d.count = static_cast<int>(res.ptr - d.digits);
    // The scale is taken before trimming, so 1200 keeps scale 4 while its digits shrink to "12".
    d.scale = d.count;
    d.negative = negative;
    if (magnitude == 0) d.count = 0;
    TrimTrailingZeros(d);
    return d;
}

// Keeps the digits before `pos` (counted from the first digit), rounding half away from zero.
void RoundAt(Decimal& d, int pos) {
    int i = 0;
    while (i < pos && i < d.count) ++i;
    // A negative `pos` never equals i, so a number far below the last kept place becomes zero:
    // 0.0004 at two decimals has scale -3 and pos -1. With pos 0 the first digit can still round
    // up, as 0.006 does to 0.01.
    if (i == pos && i < d.count && d.digits[i] >= '5') {
        while (i > 0 && d.digits[i - 1] == '9') --i;
        if (i > 0) {
            ++d.digits[i - 1];
        } else {
            // Every kept digit was a 9, or none was kept: the carry becomes a new leading 1. 9.995
            // at two decimals turns into "1" with scale 2, that is 10.00.
            ++d.scale;
            d.digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && d.digits[i - 1] == '0') --i;
    }
    d.count = i;
    if (i == 0) {
        d.scale = 0;
        d.negative = false;
    }
}

// Takes the Decimal by value because rounding changes it.
void AppendFixed(std::string& out, Decimal d, int decimals) {
    // Rounds the already shortened digits, not the binary value. The double nearest 1.005 lies
    // slightly below it, but its 15 digits read 1.005, so two decimals give 1.01.
    RoundAt(d, d.scale + decimals);
    if (d.negative) out += '-';
    // k runs on from the whole part into the decimals; once the digits are used up, zeros fill the
    // remaining places.
    int k = 0;
    if (d.scale > 0) {
        for (int j = 0; j < d.scale; ++j) out += k < d.count ? d.digits[k++] : '0';
    } else {
        out += '0';
    }
    if (decimals <= 0) return;
    out += '.';
    // Zeros between the point and the first digit: 0.05 has scale -1 and gets one.
    const int lead = d.scale < 0 ? std::min(-d.scale, decimals) : 0;
    out.append(static_cast<size_t>(lead), '0');
    for (int j = lead; j < decimals; ++j) out += k < d.count ? d.digits[k++] : '0';
}

void AppendGeneral(std::string& out, const Decimal& d, int maxDigits) {
    if (d.count == 0) {
        out += '0';
        return;
    }
    if (d.negative) out += '-';
    const int exponent = d.scale - 1;
    // With 15 digits, 1E+15 is the first power of ten in exponent form, and 0.0001 is the last
    // small one written plainly; 0.00001 becomes 1E-05.
    if (exponent >= maxDigits || exponent <= -5) {
        out += d.digits[0];
        if (d.count > 1) {
            out += '.';
            out.append(d.digits + 1, static_cast<size_t>(d.count - 1));
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        // The exponent has at least two digits.
        if (magnitude < 10) out += '0';
        char buf[8];
        const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
        out.append(buf, res.ptr);
    } else if (d.scale > 0) {
        // Trimmed zeros of the whole part come back here: "12" with scale 4 gives 1200.
        for (int j = 0; j < d.scale; ++j) out += j < d.count ? d.digits[j] : '0';
        if (d.count > d.scale) {
            out += '.';
            out.append(d.digits + d.scale, static_cast<size_t>(d.count - d.scale));
        }
    } else {
        out += "0.";
        out.append(static_cast<size_t>(-d.scale), '0');
        out.append(d.digits, static_cast<size_t>(d.count));
    }
}

// Writes infinities and NaN; false for finite values.
template <class T>
bool AppendNonFinite(std::string& out, T value) {
    if (std::isnan(value)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

template <class T>
void AppendFloatingGeneral(std::string& out, T value, int digits) {
    if (AppendNonFinite(out, value)) return;
    AppendGeneral(out, FromFloating(value, digits), digits);
}

template <class T>
void AppendFloatingFixed(std::string& out, T value, int digits, int decimals) {
    if (AppendNonFinite(out, value)) return;
    // The clamp turns a negative count into no decimals and bounds how much one call can write.
    AppendFixed(out, FromFloating(value, digits), std::clamp(decimals, 0, kMaxPrecision));
}

// `minDigits` counts digits only, so -7 with three gives "-007". A value of 0 or less adds no
// zeros.
void AppendPadded(std::string& out, uint64_t magnitude, bool negative, int minDigits) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    const int count = static_cast<int>(res.ptr - buf);
    if (negative) out += '-';
    if (minDigits > count) out.append(static_cast<size_t>(minDigits - count), '0');
    out.append(buf, res.ptr);
}

uint64_t Magnitude(int64_t value) {
    // Negating the smallest int64_t directly would overflow; the unsigned complement plus one
    // gives 9223372036854775808.
    return value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
}

// A parsed format numberFormat: 'G' (default), 'F' or 'D', with a precision or -1 for none.
struct NumberFormat {
    char kind = 'G';
    int precision = -1;
};

std::optional<NumberFormat> ParseNumberFormat(std::string_view text) {
    NumberFormat numberFormat;
    if (text.empty()) return numberFormat;
    // Clearing bit 0x20 maps a lower-case ASCII letter to upper case, so "f2" and "F2" mean the
    // same.
    const char letter = static_cast<char>(text[0] & ~0x20);  // upper case
    if (letter != 'G' && letter != 'F' && letter != 'D') return std::nullopt;
    numberFormat.kind = letter;
    const std::string_view digits = text.substr(1);
    if (digits.empty()) return numberFormat;
    // General form takes no precision, so "G5" is refused. Two digits at most also keep the sum
    // below from overflowing.
    if (letter == 'G' || digits.size() > 2) return std::nullopt;
    int precision = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        precision = precision * 10 + (c - '0');
    }
    numberFormat.precision = precision;
    return numberFormat;
}

// Appends one argument; false when the value cannot take the format.
bool AppendArg(std::string& out, const FormatArg& arg, std::string_view formatText) {
    using Kind = FormatArg::Kind;
    // Texts and bools ignore the format, as numbers-only formats mean nothing to them.
    if (arg.kind() == Kind::String) {
        out += arg.asString();
        return true;
    }
    if (arg.kind() == Kind::Bool) {
        out += arg.asBool() ? "True" : "False";
        return true;
    }
    const std::optional<NumberFormat> numberFormat = ParseNumberFormat(formatText);
    if (!numberFormat) return false;
    // A bare "F" means two decimals.
    const int fixedDecimals = numberFormat->precision < 0 ? 2 : numberFormat->precision;
    switch (arg.kind()) {
        case Kind::Double:
            // Zero-padded whole digits are for integers only; the caller then keeps the
            // placeholder as written.
            if (numberFormat->kind == 'D') return false;
            if (numberFormat->kind == 'F')
                AppendFloatingFixed(out, arg.asDouble(), kDoubleDigits, fixedDecimals);
            else
                AppendFloatingGeneral(out, arg.asDouble(), kDoubleDigits);
            return true;
        case Kind::Float:
            if (numberFormat->kind == 'D') return false;
            if (numberFormat->kind == 'F')
                AppendFloatingFixed(out, arg.asFloat(), kFloatDigits, fixedDecimals);
            else
                AppendFloatingGeneral(out, arg.asFloat(), kFloatDigits);
            return true;
        case Kind::Int:
        case Kind::UInt: {
            const bool negative = arg.kind() == Kind::Int && arg.asInt() < 0;
            const uint64_t magnitude =
                arg.kind() == Kind::Int ? Magnitude(arg.asInt()) : arg.asUInt();
            // Fixed form goes through Decimal to gain decimals, 1234 giving "1234.00". The other
            // forms print the digits directly, and "D" without a number passes -1, which pads
            // nothing.
            if (numberFormat->kind == 'F')
                AppendFixed(out, FromInteger(magnitude, negative), fixedDecimals);
            else
                AppendPadded(out, magnitude, negative,
                             numberFormat->kind == 'D' ? numberFormat->precision : 0);
            return true;
        }
        default:
            return false;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only logs; the caller decides what stays in the text, and formatting goes on.
void ReportItem(std::string_view what, std::string_view item, std::string_view format) {
    std::string line = "Text.Format: ";
    line += what;
    line += " \"";
    line += item;
    line += "\" in \"";
    line += format;
    line += '"';
    engine::Log::Error(line);
}

// One placeholder "{index[,width][:numberFormat]}"; end is the position after its closing brace.
struct Item {
    size_t index = 0;
    // Minimum width; 0 asks for no padding.
    int width = 0;
    bool leftAlign = false;
    // A view into the format text, so it must not outlive it.
    std::string_view numberFormat;
    size_t end = 0;
};

// Starts at format[start] == '{'; nothing when the placeholder is malformed.
std::optional<Item> ParseItem(std::string_view format, size_t start) {
    Item item;
    size_t i = start + 1;
    const size_t n = format.size();
    auto skipBlanks = [&] {
        while (i < n && format[i] == ' ') ++i;
    };
    // The index must follow the brace at once: "{ 0}" is malformed, while blanks after the index
    // are accepted.
    if (i >= n || !IsDigit(format[i])) return std::nullopt;
    size_t digits = 0;
    for (; i < n && IsDigit(format[i]); ++i, ++digits) {
        // At most six digits, so the index cannot overflow.
        if (digits >= 6) return std::nullopt;
        item.index = item.index * 10 + static_cast<size_t>(format[i] - '0');
    }
    skipBlanks();
    if (i < n && format[i] == ',') {
        ++i;
        skipBlanks();
        if (i < n && format[i] == '-') {
            item.leftAlign = true;
            ++i;
        }
        if (i >= n || !IsDigit(format[i])) return std::nullopt;
        for (; i < n && IsDigit(format[i]); ++i) {
            item.width = item.width * 10 + (format[i] - '0');
            // Checked after each digit, before the next multiplication could overflow.
            if (item.width > kMaxWidth) return std::nullopt;
        }
        skipBlanks();
    }
    if (i < n && format[i] == ':') {
        // Everything up to the closing brace is taken as is, blanks included, and judged later by
        // ParseNumberFormat.
        const size_t formatStart = ++i;
        while (i < n && format[i] != '}') {
            if (format[i] == '{') return std::nullopt;
            ++i;
        }
        item.numberFormat = format.substr(formatStart, i - formatStart);
    }
    if (i >= n || format[i] != '}') return std::nullopt;
    // For "{0,-8:F2}" at position 0 the item has width 8, left alignment, format "F2" and end 9.
    item.end = i + 1;
    return item;
}

// A bad item is kept as written, up to its closing brace (or the end of the text).
size_t BadItemEnd(std::string_view format, size_t start) {
    const size_t close = format.find('}', start + 1);
    return close == std::string_view::npos ? format.size() : close + 1;
}

}  // namespace

namespace Utility::Text {

std::string FormatArgs(const char* format, std::span<const FormatArg> args) {
    if (format == nullptr) throw KorvelException("Format is invalid");
    const std::string_view fmt(format);
    std::string out;
    // An estimate of 16 bytes per argument; the string still grows when that is too little.
    out.reserve(fmt.size() + 16 * args.size());
    size_t i = 0;
    while (i < fmt.size()) {
        const size_t special = fmt.find_first_of("{}", i);
        if (special == std::string_view::npos) {
            out.append(fmt.substr(i));
            break;
        }
        // Plain text up to the next brace is copied unchanged. Every branch below moves i past
        // that brace, which is what ends the loop.
        out.append(fmt.substr(i, special - i));
        i = special;
        const bool doubled = i + 1 < fmt.size() && fmt[i + 1] == fmt[i];
        if (fmt[i] == '}') {
            if (!doubled) ReportItem("unmatched", "}", fmt);
            out += '}';
            i += doubled ? 2 : 1;
            continue;
        }
        // Tested before the item is parsed, so "{{" gives one literal brace and never opens a
        // placeholder.
        if (doubled) {
            out += '{';
            i += 2;
            continue;
        }
        const std::optional<Item> item = ParseItem(fmt, i);
        if (!item) {
            const size_t end = BadItemEnd(fmt, i);
            ReportItem("malformed item", fmt.substr(i, end - i), fmt);
            out.append(fmt.substr(i, end - i));
            i = end;
            continue;
        }
        const std::string_view itemText = fmt.substr(i, item->end - i);
        // A missing argument leaves its placeholder visible in the result instead of stopping the
        // call.
        if (item->index >= args.size()) {
            ReportItem("no argument for", itemText, fmt);
            out.append(itemText);
            i = item->end;
            continue;
        }
        // Where this argument's text begins; needed to undo it, to measure it and to pad on its
        // left.
        const size_t before = out.size();
        if (!AppendArg(out, args[item->index], item->numberFormat)) {
            ReportItem("unusable format", itemText, fmt);
            out.resize(before);
            out.append(itemText);
            i = item->end;
            continue;
        }
        const size_t written = out.size() - before;
        // The width is a minimum counted in bytes; longer text is never cut. "{0,6}" with 42 puts
        // four blanks in front, "{0,-6}" behind.
        if (static_cast<size_t>(item->width) > written) {
            const size_t pad = static_cast<size_t>(item->width) - written;
            if (item->leftAlign)
                out.append(pad, ' ');
            else
                out.insert(before, pad, ' ');
        }
        i = item->end;
    }
    return out;
}

}  // namespace Utility::Text

// Fifteen digits do not identify every double, so reading the text back can differ in the last
// bits.
std::string DoubleToText(double value) {
    std::string out;
    AppendFloatingGeneral(out, value, kDoubleDigits);
    return out;
}

std::string FloatToText(float value) {
    std::string out;
    AppendFloatingGeneral(out, value, kFloatDigits);
    return out;
}

void AppendDoubleFixed(std::string& out, double value, int decimals) {
    AppendFloatingFixed(out, value, kDoubleDigits, decimals);
}

std::string DoubleToFixed(double value, int decimals) {
    std::string out;
    AppendDoubleFixed(out, value, decimals);
    return out;
}

// Works from seven significant digits, so large values end in zeros: 123456789 is written as
// 123456800 with no decimals.
std::string FloatToFixed(float value, int decimals) {
    std::string out;
    AppendFloatingFixed(out, value, kFloatDigits, decimals);
    return out;
}

std::string DoubleToStorageText(double value) {
    return DoubleToText(value);
}

namespace {

bool IsBlank(char c) {
    // The range from tab to CR also covers line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Setting bit 0x20 folds ASCII letters only, which suffices for the two words compared
        // here.
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    }
    return true;
}

// Checks the plain decimal grammar over the whole text (from_chars alone takes "inf" and
// stops quietly before trailing text). Returns the decimal exponent of the first significant
// digit, which tells a too-small number from a too-large one, or nothing when it is no number.
std::optional<long> CheckDecimal(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
    long intDigits = 0;     // significant digits before the point
    long leadingZeros = 0;  // zeros after the point before the first significant digit
    bool seenSignificant = false;
    size_t mantissaDigits = 0;
    for (; i < n && IsDigit(s[i]); ++i, ++mantissaDigits) {
        // Zeros in front do not count, zeros after a significant digit do: "0100" has three.
        if (s[i] != '0' || seenSignificant) {
            seenSignificant = true;
            ++intDigits;
        }
    }
    if (i < n && s[i] == '.') {
        ++i;
        for (; i < n && IsDigit(s[i]); ++i, ++mantissaDigits) {
            if (!seenSignificant && s[i] == '0') ++leadingZeros;
            if (s[i] != '0') seenSignificant = true;
        }
    }
    // "5." and ".5" pass, a lone point or sign does not.
    if (mantissaDigits == 0) return std::nullopt;
    long exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
        if (i >= n || !IsDigit(s[i])) return std::nullopt;
        for (; i < n && IsDigit(s[i]); ++i) {
            // Stops growing before it can overflow; anything that long is far out of range, and
            // the remaining digits are still consumed.
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    if (i != n) return std::nullopt;
    // "123" gives 2 and "0.05" gives -2, to which the written exponent is added.
    const long first = intDigits > 0 ? intDigits - 1 : -(leadingZeros + 1);
    return first + exponent;
}

}  // namespace

std::optional<double> TryParseDouble(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;

    // The body goes without its sign because from_chars refuses a leading '+'; the minus is
    // applied to the result.
    std::string_view body = text;
    bool negative = false;
    if (body[0] == '-' || body[0] == '+') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (EqualsNoCase(body, "Infinity")) {
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    // Compared with its sign, so "-NaN" is not accepted, unlike "-Infinity".
    if (EqualsNoCase(text, "NaN")) return std::nan("");

    // Gets the text with its sign, so a doubled sign such as "--5" fails here.
    const std::optional<long> firstDigitExponent = CheckDecimal(text);
    if (!firstDigitExponent) return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars reports too small and too large alike; the exponent separates them, 1e-400
        // giving zero and 1e400 no value.
        if (*firstDigitExponent < 0) return negative ? -0.0 : 0.0;  // too small: zero
        // Cut to 15 digits, the largest double writes as 1.79769313486232E+308, just past
        // itself; reading that back must not lose the value.
        if (*firstDigitExponent == 308) {
            const double largest = std::numeric_limits<double>::max();
            return negative ? -largest : largest;
        }
        return std::nullopt;
    }
    if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return std::nullopt;
    return negative ? -value : value;
}

// Never fails: a text that is no number costs a warning and yields `def`.
double ParseDouble(std::string_view text, double def) {
    if (const std::optional<double> value = TryParseDouble(text)) return *value;
    std::string line = "not a number: \"";
    line += text;
    line += "\", using ";
    line += DoubleToText(def);
    engine::Log::Warning(line);
    return def;
}

}  // namespace game
