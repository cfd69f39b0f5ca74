#pragma once

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

// The display helpers behind ToolMgr: money amounts with a magnitude suffix, countdown texts,
// colours from hex text, the cost formulas' integer power and the fly effects' curve.
namespace game::tool {

// Magnitude suffixes by unit id: id 0 is thousands, 1 millions, and so on. Filled from the
// units table; ids may have gaps, the row count is what the money text compares against.
class UnitTable {
  public:
    UnitTable() = default;
    // Suffixes in id order, starting at id 0.
    explicit UnitTable(std::vector<std::string> parts);

    // Adds or replaces the suffix of one id.
    void Set(int unitsId, std::string part);
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Null when there is no row with that id.
    const std::string* Find(int unitsId) const;

  private:
    std::map<int, std::string> rows_;
};

// A money amount: below 1000 (negatives included) as a whole number ("999", "1000" for 999.6),
// otherwise divided by 1000 until below 1000 and shown with one decimal and the suffix of
// unit id divisions - 1 ("1.2" + millions for 1 234 567). The last row of the table is never
// used, and past the table there is no suffix at all. Infinite and NaN amounts are logged and
// shown as "Infinity", "-Infinity" or "NaN" without a magnitude suffix.
std::string GetCoinString(const UnitTable& units, double coin);
// The same with a prefix ("+") and a suffix (" /s") around it; empty ones add nothing.
std::string GetCoinString(const UnitTable& units, std::string_view prefix, double coin,
                          std::string_view suffix);

// A countdown as "mm:ss", or "hh:mm:ss" when it has whole hours; whole days are dropped.
// Seconds are rounded to the millisecond first, then cut to whole seconds, so 59.9996 shows
// "01:00". Negative times show "00:00"; NaN and times too long for a duration are logged and
// show "00:00" too. Floats widen to double, as their callers pass them.
std::string FormatTimeTwo(double seconds);
// The same text from a duration; negative durations show "00:00".
std::string FormatTwo(std::chrono::milliseconds duration);

// d to the power p as the cost formulas need it: p factors multiplied in order,
// ((1 * d) * d) * ..., so large costs round the same way every time; 1 when p <= 0.
double Pow(double d, int p);

// "RGB", "RGBA", "RRGGBB" or "RRGGBBAA" hex digits without the "#"; missing alpha is opaque.
// Anything else is logged and gives white.
engine::Color HtmlToColor(std::string_view str);
// Exactly eight hex digits: red, green, blue and alpha bytes. Anything else is logged and
// gives white.
engine::Color HexToColor(std::string_view hex);

// The point at t on the cubic Bezier curve p0..p3, in single precision.
engine::Vec3 BezierPoint(float t, const engine::Vec3& p0, const engine::Vec3& p1,
                         const engine::Vec3& p2, const engine::Vec3& p3);

}  // namespace game::tool
