/*
 * Pins down the text helpers for coins and countdowns, along with integer powers, colour parsing
 * and Bezier points, by comparing results with fixed values. Tables of cases feed the
 * parameterised tests. Where bad input is reported, the test runs in a fixture that captures the
 * log, so it can check both the returned fallback and the number of messages.
 */
#include "game/core/ToolFormat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

#include "engine/World.h"

namespace game::tool {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Captures the log from construction on, so counts include messages from the first call in the
// test body. Options is static because it runs before world_ exists.
class ToolFormatLog : public ::testing::Test {
  protected:
    ToolFormatLog() : world_(Options()) { world_.log().StartCapture(); }
    static engine::WorldOptions Options() {
        engine::WorldOptions options;
        options.logToStderr = false;
        return options;
    }
    engine::World world_;
};

// Six rows, so ids 0..4 can show; the last row is never reached.
UnitTable TestUnits() {
    return UnitTable({"K", "M", "B", "T", "aa", "ab"});
}

struct CoinCase {
    double coin;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CoinCase; without it a failing case would be printed as raw bytes.
void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << c.coin;
}

class CoinText : public ToolFormatLog, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinText, ShowsThousandsWithTheirUnit) {
    EXPECT_EQ(GetCoinString(TestUnits(), GetParam().coin), GetParam().expected);
    EXPECT_TRUE(world_.log().Captured().empty());
}

// The unit is chosen before rounding: 999.5 is below 1000 and shows as 1000 without a unit, and
// 999950 is divided once to 999.95 and shows as 1000.0K. Negative values get no unit. 1150 becomes
// 1.15, whose double lies just below the tie, yet 1.2K is expected, so plain binary rounding to
// one digit would fail. 1e15 takes five divisions and so uses id 4.
INSTANTIATE_TEST_SUITE_P(All, CoinText,
                         ::testing::Values(CoinCase{0, "0"}, CoinCase{-0.0, "0"},
                                           CoinCase{999, "999"}, CoinCase{999.4, "999"},
                                           CoinCase{999.5, "1000"}, CoinCase{999.6, "1000"},
                                           CoinCase{12.34, "12"}, CoinCase{-2500, "-2500"},
                                           CoinCase{-1e9, "-1000000000"}, CoinCase{1000, "1.0K"},
                                           CoinCase{1150, "1.2K"}, CoinCase{2500, "2.5K"},
                                           CoinCase{999950, "1000.0K"}, CoinCase{1000000, "1.0M"},
                                           CoinCase{1234567, "1.2M"}, CoinCase{1500000, "1.5M"},
                                           CoinCase{1e15, "1.0aa"},
                                           // Six divisions would need row 5, the last: no suffix.
                                           CoinCase{1e18, "1.0"}, CoinCase{2.5e30, "2.5"},
                                           CoinCase{std::numeric_limits<double>::max(), "179.8"}));

TEST_F(ToolFormatLog, CoinTextTakesPrefixAndSuffix) {
    const UnitTable units = TestUnits();
    EXPECT_EQ(GetCoinString(units, "+", 2500, ""), "+2.5K");
    EXPECT_EQ(GetCoinString(units, "", 12.34, " /s"), "12 /s");
    EXPECT_EQ(GetCoinString(units, "+", 1234567, " /s"), "+1.2M /s");
    EXPECT_TRUE(world_.log().Captured().empty());
}

// Infinity divided by 1000 is still infinity, so dividing until the value is small enough would
// not finish. Each of the four calls logs one message, and prefix and suffix still apply.
TEST_F(ToolFormatLog, CoinTextEndsForValuesThatAreNotFinite) {
    const UnitTable units = TestUnits();
    EXPECT_EQ(GetCoinString(units, kInf), "Infinity");
    EXPECT_EQ(GetCoinString(units, -kInf), "-Infinity");
    EXPECT_EQ(GetCoinString(units, std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(GetCoinString(units, "+", kInf, " /s"), "+Infinity /s");
    EXPECT_EQ(world_.log().Captured().size(), 4u);
    EXPECT_EQ(world_.log().Captured()[0].level, engine::LogLevel::Warning);
}

// A table of n rows offers n - 1 units, since the last row is not used. 1000 needs id 0, which is
// already the last row of a one-row table.
TEST_F(ToolFormatLog, CoinTextWithoutUnitsHasNoSuffix) {
    EXPECT_EQ(GetCoinString(UnitTable(), 1000), "1.0");
    EXPECT_EQ(GetCoinString(UnitTable({"K"}), 1000), "1.0");  // one row: never used
    EXPECT_EQ(GetCoinString(UnitTable({"K", "M"}), 1000), "1.0K");
    EXPECT_TRUE(world_.log().Captured().empty());
}

// RowCount counts the rows present, so ids 0, 2 and 3 make 3. 2e6 takes two divisions and needs id
// 1: the number still comes out, without a suffix and with one error. Ids that exist are
// unaffected, as 2e3 shows.
TEST_F(ToolFormatLog, CoinTextReportsAMissingUnitRow) {
    UnitTable units;
    units.Set(0, "K");
    units.Set(2, "B");
    units.Set(3, "T");
    EXPECT_EQ(units.RowCount(), 3);
    EXPECT_EQ(GetCoinString(units, 2e6), "2.0");
    ASSERT_EQ(world_.log().Captured().size(), 1u);
    EXPECT_EQ(world_.log().Captured()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(world_.log().Captured()[0].text, "error RefUnits key:1");
    EXPECT_EQ(GetCoinString(units, 2e3), "2.0K");
}

TEST(UnitTableRows, SetReplacesById) {
    UnitTable units({"K", "M"});
    units.Set(1, "Mi");
    EXPECT_EQ(units.RowCount(), 2);
    ASSERT_NE(units.Find(1), nullptr);
    EXPECT_EQ(*units.Find(1), "Mi");
    EXPECT_EQ(units.Find(2), nullptr);
    EXPECT_EQ(units.Find(-1), nullptr);
}

struct TimeCase {
    double seconds;
    const char* expected;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class CountdownText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(CountdownText, ShowsMinutesAndSecondsOrHours) {
    EXPECT_EQ(FormatTimeTwo(GetParam().seconds), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(All, CountdownText,
                         ::testing::Values(TimeCase{-5, "00:00"}, TimeCase{0, "00:00"},
                                           TimeCase{0.4994, "00:00"}, TimeCase{9, "00:09"},
                                           TimeCase{309, "05:09"}, TimeCase{3599, "59:59"},
                                           TimeCase{59.9994, "00:59"}, TimeCase{59.9996, "01:00"},
                                           TimeCase{3599.9996, "01:00:00"},
                                           TimeCase{3600, "01:00:00"}, TimeCase{3909, "01:05:09"},
                                           TimeCase{86399, "23:59:59"}, TimeCase{86400, "00:00"},
                                           TimeCase{90000, "01:00:00"}, TimeCase{-kInf, "00:00"}));

TEST(CountdownFloat, RoundsLikeTheDouble) {
    EXPECT_EQ(FormatTimeTwo(59.9996f), "01:00");
    EXPECT_EQ(FormatTimeTwo(1.5f), "00:01");
}

// The three bad values each log one message. The last value is 1000003600 seconds, or 11574 whole
// days and 10000 seconds, which leaves 02:46:40.
TEST_F(ToolFormatLog, CountdownOutOfRangeShowsZero) {
    EXPECT_EQ(FormatTimeTwo(std::numeric_limits<double>::quiet_NaN()), "00:00");
    EXPECT_EQ(FormatTimeTwo(kInf), "00:00");
    EXPECT_EQ(FormatTimeTwo(1e300), "00:00");
    EXPECT_EQ(world_.log().Captured().size(), 3u);
    // Long but representable times keep their hours.
    EXPECT_EQ(FormatTimeTwo(1e9 + 3600), "02:46:40");
}

TEST(DurationText, DropsDaysAndNegatives) {
    using std::chrono::milliseconds;
    EXPECT_EQ(FormatTwo(milliseconds(3909999)), "01:05:09");
    EXPECT_EQ(FormatTwo(milliseconds(86400000 + 61000)), "01:01");
    EXPECT_EQ(FormatTwo(milliseconds(-5000)), "00:00");
}

// The 60-step case compares exactly with repeated multiplication from the left; squaring or
// std::pow may round differently in the last bits. An exponent of zero or below gives 1, not a
// reciprocal.
TEST(IntegerPower, MultipliesInOrder) {
    EXPECT_EQ(Pow(2, 10), 1024.0);
    EXPECT_EQ(Pow(-2, 3), -8.0);
    EXPECT_EQ(Pow(1.5, 3), 3.375);
    EXPECT_EQ(Pow(7.25, 0), 1.0);
    EXPECT_EQ(Pow(7.25, -3), 1.0);
    double expected = 1;
    for (int i = 0; i < 60; ++i) expected = expected * 1.07;
    EXPECT_EQ(Pow(1.07, 60), expected);
    EXPECT_EQ(Pow(1e200, 2), kInf);
}

void ExpectColor(const engine::Color& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

// Three or four digits are the short form, where each digit is doubled: A becomes AA, 170, and 8
// becomes 88, 136. Without alpha digits the colour is opaque, and letter case does not matter.
TEST_F(ToolFormatLog, HtmlColoursParse) {
    ExpectColor(HtmlToColor("00FFFA"), 0, 1, 250 / 255.0f, 1);
    ExpectColor(HtmlToColor("F0FF00"), 240 / 255.0f, 1, 0, 1);
    ExpectColor(HtmlToColor("FF000E"), 1, 0, 14 / 255.0f, 1);
    ExpectColor(HtmlToColor("FF9B00"), 1, 155 / 255.0f, 0, 1);
    ExpectColor(HtmlToColor("555555"), 85 / 255.0f, 85 / 255.0f, 85 / 255.0f, 1);
    ExpectColor(HtmlToColor("84ff75"), 132 / 255.0f, 1, 117 / 255.0f, 1);
    ExpectColor(HtmlToColor("2DDAFF"), 45 / 255.0f, 218 / 255.0f, 1, 1);
    ExpectColor(HtmlToColor("FF000080"), 1, 0, 0, 128 / 255.0f);
    ExpectColor(HtmlToColor("F0A"), 1, 0, 170 / 255.0f, 1);
    ExpectColor(HtmlToColor("F0A8"), 1, 0, 170 / 255.0f, 136 / 255.0f);
    EXPECT_TRUE(world_.log().Captured().empty());
}

class BadHtmlColour : public ToolFormatLog, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadHtmlColour, GivesWhiteAndAnError) {
    EXPECT_EQ(HtmlToColor(GetParam()), engine::Color::White());
    ASSERT_EQ(world_.log().Captured().size(), 1u);
    EXPECT_EQ(world_.log().Captured()[0].level, engine::LogLevel::Error);
}

// Valid text is 3, 4, 6 or 8 bare hex digits, so a leading # is an error, as is a space within an
// accepted length.
INSTANTIATE_TEST_SUITE_P(All, BadHtmlColour,
                         ::testing::Values("", "F", "12345", "1234567", "XYZ123", "#00FFFA",
                                           "00FFFA00FF", "0 FFFA"));

TEST_F(ToolFormatLog, HexColoursParseFourBytes) {
    ExpectColor(HexToColor("FF000080"), 1, 0, 0, 128 / 255.0f);
    ExpectColor(HexToColor("00fffaff"), 0, 1, 250 / 255.0f, 1);
    ExpectColor(HexToColor("00000000"), 0, 0, 0, 0);
    EXPECT_TRUE(world_.log().Captured().empty());
}

class BadHexColour : public ToolFormatLog, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadHexColour, GivesWhiteAndAnError) {
    EXPECT_EQ(HexToColor(GetParam()), engine::Color::White());
    ASSERT_EQ(world_.log().Captured().size(), 1u);
    EXPECT_EQ(world_.log().Captured()[0].level, engine::LogLevel::Error);
}

// Unlike HtmlToColor, this wants exactly eight digits, so FF0000 fails here. -1000000 also has
// eight characters; a number parser that accepts a sign would let it through.
INSTANTIATE_TEST_SUITE_P(All, BadHexColour,
                         ::testing::Values("", "FF0000", "FF00008", "FF0000800", "GG000000",
                                           "FF00 080", "-1000000"));

TEST(Bezier, RunsFromFirstToLastPoint) {
    const engine::Vec3 p0(0, 0, 0), p1(0, 1, 0), p2(1, 1, 0), p3(1, 0, 2);
    EXPECT_EQ(BezierPoint(0, p0, p1, p2, p3), p0);
    EXPECT_EQ(BezierPoint(1, p0, p1, p2, p3), p3);
    const engine::Vec3 mid = BezierPoint(0.5f, p0, p1, p2, p3);
    // At 0.5 the weights are 1/8, 3/8, 3/8 and 1/8: x is 3/8 + 1/8, y is 3/8 + 3/8 and z is 2/8.
    EXPECT_FLOAT_EQ(mid.x, 0.5f);
    EXPECT_FLOAT_EQ(mid.y, 0.75f);
    EXPECT_FLOAT_EQ(mid.z, 0.25f);
    const engine::Vec3 quarter = BezierPoint(0.25f, p0, p1, p2, p3);
    // 3 * 0.75 * 0.0625 + 0.015625 for x, 3 * 0.5625 * 0.25 + 3 * 0.75 * 0.0625 for y.
    EXPECT_FLOAT_EQ(quarter.x, 0.15625f);
    EXPECT_FLOAT_EQ(quarter.y, 0.5625f);
    EXPECT_FLOAT_EQ(quarter.z, 0.03125f);
}

}  // namespace
}  // namespace game::tool
