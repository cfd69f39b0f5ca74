/*
 * Turns game values into display text, and hex text into colours, with two small math helpers
 * beside them. Money is scaled down by thousands, and the number of divisions picks the suffix
 * from the unit table. Countdown seconds become whole milliseconds, which are then split into
 * clock fields. Both colour readers share one byte parser that yields nothing on a bad digit, so
 * each logs and falls back to white in a single place.
 */
#include "game/core/ToolFormat.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/Log.h"
#include "game/core/TextFormat.h"

namespace game::tool {

UnitTable::UnitTable(std::vector<std::string> parts) {
    for (size_t i = 0; i < parts.size(); ++i) rows_[static_cast<int>(i)] = std::move(parts[i]);
}

void UnitTable::Set(int unitsId, std::string part) {
    rows_[unitsId] = std::move(part);
}

const std::string* UnitTable::Find(int unitsId) const {
    const auto it = rows_.find(unitsId);
    return it == rows_.end() ? nullptr : &it->second;
}

std::string GetCoinString(const UnitTable& units, double coin) {
    return GetCoinString(units, {}, coin, {});
}

std::string GetCoinString(const UnitTable& units, std::string_view prefix, double coin,
                          std::string_view suffix) {
    std::string text;
    text.reserve(prefix.size() + 16 + suffix.size());
    text += prefix;
    if (!std::isfinite(coin)) {
        // The division loop below would never end for an infinite amount.
        engine::Log::Warning("GetCoinString: amount is not finite: " + DoubleToText(coin));
        text += DoubleToText(coin);
        text += suffix;
        return text;
    }
    int divisions = 0;
    // 1234567 is divided twice, to 1.234567, and so takes unit id 1. Negative amounts never enter
    // the loop and stay unscaled.
    while (coin >= 1000) {
        coin /= 1000;
        ++divisions;
    }
    const std::string* unit = nullptr;
    // With three rows, one and two divisions use ids 0 and 1, and three divisions get no suffix.
    // Find can still return null inside this range when the ids have gaps.
    if (divisions > 0 && divisions < units.RowCount()) {
        unit = units.Find(divisions - 1);
        if (!unit) engine::Log::Error("error RefUnits key:" + std::to_string(divisions - 1));
    }
    // Rounding comes after the unit is chosen, so 999950 becomes 999.95 and shows as "1000.0" with
    // the suffix of id 0.
    AppendDoubleFixed(text, coin, divisions > 0 ? 1 : 0);
    if (unit) text += *unit;
    text += suffix;
    return text;
}

namespace {

// The longest span the countdown accepts, in milliseconds (about 29 000 years).
constexpr double kMaxMilliseconds = 922337203685477.0;

void AppendTwoDigits(std::string& out, int64_t value) {
    if (value < 10) out += '0';
    out += std::to_string(value);
}

}  // namespace

std::string FormatTimeTwo(double seconds) {
    if (seconds < 0) seconds = 0;
    // The added half makes the truncating cast below round to the nearest millisecond: 59.9996
    // gives 60000.1, cut to 60000.
    const double milliseconds = seconds * 1000.0 + 0.5;
    // Written as a negated comparison so that NaN, which fails every ordering test, is rejected
    // too. It also keeps the cast to int64_t within range.
    if (!(milliseconds <= kMaxMilliseconds)) {
        engine::Log::Warning("FormatTimeTwo: time out of range: " + DoubleToText(seconds));
        return "00:00";
    }
    return FormatTwo(std::chrono::milliseconds(static_cast<int64_t>(milliseconds)));
}

std::string FormatTwo(std::chrono::milliseconds duration) {
    const int64_t total = duration.count() < 0 ? 0 : duration.count();
    // The remainder drops whole days: 25 hours leaves 1, shown as "01:00:00", while exactly 24
    // hours leaves 0 and the hour field is omitted.
    const int64_t hours = total / 3600000 % 24;
    const int64_t minutes = total / 60000 % 60;
    const int64_t secs = total / 1000 % 60;
    std::string text;
    text.reserve(8);
    if (hours != 0) {
        AppendTwoDigits(text, hours);
        text += ':';
    }
    AppendTwoDigits(text, minutes);
    text += ':';
    AppendTwoDigits(text, secs);
    return text;
}

double Pow(double d, int p) {
    double result = 1;
    for (int i = 0; i < p; ++i) result = result * d;
    return result;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<int> HexByte(char high, char low) {
    const int h = HexDigit(high);
    const int l = HexDigit(low);
    if (h < 0 || l < 0) return std::nullopt;
    return h * 16 + l;
}

float Channel(int byte) {
    return static_cast<float>(byte) / 255.0f;
}

// Expects an even number of characters, eight at most, because bytes has four slots and is not
// bounds-checked; callers test the length first. Alpha starts at 255, so six digits leave the
// colour opaque.
std::optional<engine::Color> ParseHexBytes(std::string_view hex) {
    int bytes[4] = {0, 0, 0, 255};
    const size_t count = hex.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        const std::optional<int> byte = HexByte(hex[2 * i], hex[2 * i + 1]);
        if (!byte) return std::nullopt;
        bytes[i] = *byte;
    }
    return engine::Color{Channel(bytes[0]), Channel(bytes[1]), Channel(bytes[2]),
                         Channel(bytes[3])};
}

}  // namespace

engine::Color HtmlToColor(std::string_view str) {
    std::optional<engine::Color> color;
    if (str.size() == 6 || str.size() == 8) {
        color = ParseHexBytes(str);
    } else if (str.size() == 3 || str.size() == 4) {
        // Short form: each digit stands for a doubled one ("F0A" is "FF00AA").
        char wide[8];
        for (size_t i = 0; i < str.size(); ++i) wide[2 * i] = wide[2 * i + 1] = str[i];
        color = ParseHexBytes(std::string_view(wide, str.size() * 2));
    }
    if (!color) {
        engine::Log::Error("HtmlToColor: not a colour: \"#" + std::string(str) + "\"");
        return engine::Color::White();
    }
    return *color;
}

engine::Color HexToColor(std::string_view hex) {
    std::optional<engine::Color> color;
    // A wrong length leaves color empty and so takes the same error path as a bad digit.
    if (hex.size() == 8) color = ParseHexBytes(hex);
    if (!color) {
        engine::Log::Error("HexToColor: not a colour: \"" + std::string(hex) + "\"");
        return engine::Color::White();
    }
    return *color;
}

engine::Vec3 BezierPoint(float t, const engine::Vec3& p0, const engine::Vec3& p1,
                         const engine::Vec3& p2, const engine::Vec3& p3) {
    // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. t is not
    // clamped: 0 gives p0, 1 gives p3, and values outside run past the ends.
    const float u = 1.0f - t;
    const float uu = u * u;
    const float tt = t * t;
    return uu * u * p0 + 3.0f * uu * t * p1 + 3.0f * u * tt * p2 + tt * t * p3;
}

}  // namespace game::tool
