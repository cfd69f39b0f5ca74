/*
 * Pins down how numbers become text and how text becomes numbers again. Format fills numbered
 * placeholders. Doubles are first rounded to 15 significant digits and floats to 7, and any fixed
 * number of decimals is then cut from those digits. The storage tests send doubles through
 * DoubleToStorageText and TryParseDouble and back, and the parser tests set out which spellings
 * are accepted. Tests that expect log lines use a fixture with a world of its own, whose log is
 * captured.
 */
#include "game/core/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/World.h"
#include "game/core/KorvelException.h"

namespace game {
namespace {

using Utility::Text::Format;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A fresh world whose log lines are kept, so the tests can see what was reported.
class TextFormatLog : public ::testing::Test {
  protected:
    // Capturing starts in the constructor, so nothing a test does can be logged before it.
    TextFormatLog() : world_(Options()) { world_.log().StartCapture(); }
    // Static, because it runs while world_ is being built, before the fixture is complete.
    static engine::WorldOptions Options() {
        engine::WorldOptions options;
        options.logToStderr = false;
        return options;
    }
    int ErrorCount() {
        int count = 0;
        for (const auto& line : world_.log().Captured())
            if (line.level == engine::LogLevel::Error) ++count;
        return count;
    }
    engine::World world_;
};

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

// GoogleTest finds this by argument lookup when it prints a case. 17 digits tell neighbouring
// doubles apart: 0.1 + 0.2 shows as 0.30000000000000004 and not as 0.3.
void PrintTo(const DoubleCase& c, std::ostream* os) {
    *os << c.format << " of " << std::setprecision(17) << c.value;
}

class DoubleText : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleText, FormatsFromFifteenDigits) {
    const DoubleCase& c = GetParam();
    EXPECT_EQ(Format(c.format, c.value), c.expected);
}

// Trailing zeros are dropped after rounding to 15 digits. Plain notation holds from 0.0001 up to
// below 1E+15: 1e14 is written out, while 1e15 and 1e-5 get an exponent of at least two digits.
// Both zeros print as "0".
INSTANTIATE_TEST_SUITE_P(
    Default, DoubleText,
    ::testing::Values(
        DoubleCase{0.1 + 0.2, "{0}", "0.3"}, DoubleCase{1e15, "{0}", "1E+15"},
        DoubleCase{1e20, "{0}", "1E+20"}, DoubleCase{1e-5, "{0}", "1E-05"},
        DoubleCase{1.5e-7, "{0}", "1.5E-07"}, DoubleCase{0.0001, "{0}", "0.0001"},
        DoubleCase{0.00012345, "{0}", "0.00012345"}, DoubleCase{-1e-5, "{0}", "-1E-05"},
        DoubleCase{1e14, "{0}", "100000000000000"},
        DoubleCase{123456789012345.0, "{0}", "123456789012345"},
        DoubleCase{1234567890123456.0, "{0}", "1.23456789012346E+15"},
        // Rounding to 15 digits carries into a new exponent.
        DoubleCase{999999999999999.9, "{0}", "1E+15"},
        DoubleCase{1.0 / 3, "{0}", "0.333333333333333"},
        DoubleCase{2.0 / 3, "{0}", "0.666666666666667"}, DoubleCase{100, "{0}", "100"},
        DoubleCase{-2.5, "{0}", "-2.5"}, DoubleCase{12.34, "{0}", "12.34"},
        DoubleCase{1e300, "{0}", "1E+300"}, DoubleCase{5e-324, "{0}", "4.94065645841247E-324"},
        DoubleCase{std::numeric_limits<double>::max(), "{0}", "1.79769313486232E+308"},
        DoubleCase{0.0, "{0}", "0"}, DoubleCase{-0.0, "{0}", "0"},
        DoubleCase{kInf, "{0}", "Infinity"}, DoubleCase{-kInf, "{0}", "-Infinity"},
        DoubleCase{kNaN, "{0}", "NaN"}, DoubleCase{0.1 + 0.2, "{0:G}", "0.3"}));

// Rounding happens twice, first to 15 digits and then to the asked decimals, with halves going
// away from zero. 1.15 is stored slightly below itself, becomes 1.15000000000000 and then 1.2.
// Digits past the fifteenth are zeros, as in 1/3 with F20. A bare F means two decimals.
INSTANTIATE_TEST_SUITE_P(
    Fixed, DoubleText,
    ::testing::Values(DoubleCase{999.5, "{0:F0}", "1000"}, DoubleCase{1.15, "{0:F1}", "1.2"},
                      DoubleCase{-2.25, "{0:F1}", "-2.3"}, DoubleCase{2.5, "{0:F0}", "3"},
                      DoubleCase{0.5, "{0:F0}", "1"}, DoubleCase{-0.5, "{0:F0}", "-1"},
                      // The binary value of 1.005 is just below it; its 15 digits are not.
                      DoubleCase{1.005, "{0:F2}", "1.01"}, DoubleCase{0.125, "{0:F2}", "0.13"},
                      DoubleCase{12.345, "{0:F2}", "12.35"}, DoubleCase{99.995, "{0:F2}", "100.00"},
                      DoubleCase{1234.5678, "{0:F2}", "1234.57"},
                      DoubleCase{0.005, "{0:F2}", "0.01"},
                      DoubleCase{0.001234, "{0:F5}", "0.00123"},
                      DoubleCase{0.0004, "{0:F2}", "0.00"}, DoubleCase{1e-10, "{0:F2}", "0.00"},
                      DoubleCase{3.0, "{0:F2}", "3.00"}, DoubleCase{1.5, "{0:F}", "1.50"},
                      DoubleCase{1.5, "{0:f1}", "1.5"}, DoubleCase{0.1, "{0:F10}", "0.1000000000"},
                      DoubleCase{1.0 / 3, "{0:F20}", "0.33333333333333300000"},
                      DoubleCase{0.1 + 0.2, "{0:F17}", "0.30000000000000000"},
                      DoubleCase{1e20, "{0:F1}", "100000000000000000000.0"},
                      DoubleCase{1234567890123456789.0, "{0:F0}", "1234567890123460000"},
                      // Nothing that shows as zero carries a minus sign.
                      DoubleCase{-0.4, "{0:F0}", "0"}, DoubleCase{-0.04, "{0:F1}", "0.0"},
                      DoubleCase{-0.0, "{0:F2}", "0.00"}, DoubleCase{-1e-300, "{0:F3}", "0.000"},
                      DoubleCase{kInf, "{0:F2}", "Infinity"},
                      DoubleCase{-kInf, "{0:F0}", "-Infinity"}, DoubleCase{kNaN, "{0:F1}", "NaN"}));

struct FloatCase {
    float value;
    const char* format;
    const char* expected;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.format << " of " << c.value;
}

// Floats have a suite of their own because the argument must arrive as a float. Widened to double,
// 1.2f would print as 1.20000004768372.
class FloatText : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatText, FormatsFromSevenDigits) {
    const FloatCase& c = GetParam();
    EXPECT_EQ(Format(c.format, c.value), c.expected);
}

// 1234567 fits in seven digits and stays plain, while 12345678 has eight and becomes 1.234568E+07.
// 2.675f is stored just below 2.675, but its seven digits are 2.675000, so two decimals give 2.68.
INSTANTIATE_TEST_SUITE_P(
    All, FloatText,
    ::testing::Values(FloatCase{1.2f, "{0}", "1.2"}, FloatCase{12345678.0f, "{0}", "1.234568E+07"},
                      FloatCase{1234567.0f, "{0}", "1234567"}, FloatCase{0.1f, "{0}", "0.1"},
                      FloatCase{1e-5f, "{0}", "1E-05"}, FloatCase{3.14159265f, "{0}", "3.141593"},
                      FloatCase{16777216.0f, "{0}", "1.677722E+07"}, FloatCase{-0.0f, "{0}", "0"},
                      FloatCase{1.15f, "{0:F1}", "1.2"}, FloatCase{2.675f, "{0:F2}", "2.68"},
                      FloatCase{1.0f / 3.0f, "{0:F2}/s", "0.33/s"},
                      FloatCase{1.0f / 0.8f, "{0:F2}/s", "1.25/s"},
                      FloatCase{1.0f / 8.0f, "{0:F2}/s", "0.13/s"},
                      FloatCase{std::numeric_limits<float>::infinity(), "{0:F2}", "Infinity"}));

struct IntCase {
    int64_t value;
    const char* format;
    const char* expected;
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.format << " of " << c.value;
}

class IntText : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntText, FormatsExactly) {
    const IntCase& c = GetParam();
    EXPECT_EQ(Format(c.format, c.value), c.expected);
}

// The D count is a minimum of digits and leaves out the sign: -3 with D4 gives "-0003", and 12345
// is not cut. INT64_MIN is here because its positive counterpart does not fit in int64_t, so
// simply negating it would overflow.
INSTANTIATE_TEST_SUITE_P(
    All, IntText,
    ::testing::Values(IntCase{3, "{0:D4}", "0003"}, IntCase{-3, "{0:D4}", "-0003"},
                      IntCase{12345, "{0:D4}", "12345"}, IntCase{7, "{0:D2}", "07"},
                      IntCase{0, "{0:D2}", "00"}, IntCase{5, "{0:D}", "5"},
                      IntCase{5, "{0:d0}", "5"}, IntCase{-42, "{0}", "-42"},
                      IntCase{INT64_MIN, "{0:D}", "-9223372036854775808"},
                      IntCase{INT64_MIN, "{0}", "-9223372036854775808"},
                      IntCase{3, "{0:F2}", "3.00"}, IntCase{-3, "{0:F1}", "-3.0"},
                      IntCase{0, "{0:F0}", "0"},
                      // Integers keep every digit, not fifteen.
                      IntCase{1234567890123456789, "{0:F1}", "1234567890123456789.0"},
                      IntCase{1234567890123456789, "{0}", "1234567890123456789"}));

TEST(FormatArgs, TakeEveryKindOfValue) {
    // Too large for a signed 64-bit value, so unsigned arguments must keep their own type. It has
    // 20 digits, and D22 puts two zeros in front.
    EXPECT_EQ(Format("{0}", UINT64_MAX), "18446744073709551615");
    EXPECT_EQ(Format("{0:D22}", UINT64_MAX), "0018446744073709551615");
    EXPECT_EQ(Format("{0} {1}", true, false), "True False");
    EXPECT_EQ(Format("{0}{1}{2}", 'x', std::string("y"), std::string_view("z")), "xyz");
    // A null text argument counts as empty, unlike a null format string, which throws.
    const char* none = nullptr;
    EXPECT_EQ(Format("[{0}]", none), "[]");
    // A list built beforehand can stand in for separate arguments, and each entry keeps its kind.
    const std::vector<FormatArg> list = {1, 2.5, "three", 4.5f};
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}", list), "1|2.5|three|4.5");
    // Texts and bools ignore number formats.
    EXPECT_EQ(Format("{0:D2}{1:F3}", "ab", true), "abTrue");
    // A uint8_t is a character type to the language and must still print as a number. The short
    // shows that a sign survives the conversion.
    uint8_t small = 200;
    short negative = -7;
    EXPECT_EQ(Format("{0} {1:D3}", small, negative), "200 -007");
}

struct CompositeCase {
    const char* format;
    const char* expected;
};

class Composite : public ::testing::TestWithParam<CompositeCase> {};

TEST_P(Composite, FillsPlaceholders) {
    const CompositeCase& c = GetParam();
    // The arguments are the same for all cases: 7 at 0, "ab" at 1 and 2.5 at 2.
    EXPECT_EQ(Format(c.format, 7, "ab", 2.5), c.expected);
}

// In "{{{0}}}" the first two braces give "{", the item gives 7, and the closing pair gives "}". A
// width pads on the left, or on the right when negative, after the number format is applied:
// "{0,3:D2}" turns 7 into "07" and then " 07". Text longer than its width is kept whole.
INSTANTIATE_TEST_SUITE_P(
    All, Composite,
    ::testing::Values(CompositeCase{"LV {0}", "LV 7"}, CompositeCase{"{0}/{1}", "7/ab"},
                      CompositeCase{"Chicken{0:D2}", "Chicken07"},
                      CompositeCase{"chicken _type{0}", "chicken _type7"},
                      CompositeCase{"{2}{1}{0}", "2.5ab7"}, CompositeCase{"{0}{0}", "77"},
                      CompositeCase{"{{0}}", "{0}"}, CompositeCase{"{{{0}}}", "{7}"},
                      CompositeCase{"a}}b{{c", "a}b{c"}, CompositeCase{"", ""},
                      CompositeCase{"plain", "plain"}, CompositeCase{"{0,4}|", "   7|"},
                      CompositeCase{"{0,-4}|", "7   |"}, CompositeCase{"{0,3:D2}|", " 07|"},
                      CompositeCase{"{1,1}", "ab"}, CompositeCase{"{0 }", "7"},
                      CompositeCase{"{0 , 3}", "  7"}, CompositeCase{"{2:F2}%", "2.50%"},
                      CompositeCase{"{0}表第{1}行解析错误", "7表第ab行解析错误"}));

TEST(FormatNull, ThrowsFormatIsInvalid) {
    try {
        Format(nullptr, 1);
        FAIL() << "no exception";
    } catch (const KorvelException& e) {
        EXPECT_STREQ(e.what(), "Format is invalid");
    }
    EXPECT_THROW(Format(nullptr), KorvelException);
    // Catching by std::runtime_error shows that general handlers for that type see this exception
    // too.
    EXPECT_THROW(Utility::Text::FormatArgs(nullptr, {}), std::runtime_error);
}

TEST(KorvelExceptionType, HasBothConstructors) {
    // An exception made without a message must still have some text to show.
    EXPECT_STRNE(KorvelException().what(), "");
    EXPECT_STREQ(KorvelException("boom").what(), "boom");
}

struct BadCase {
    const char* format;
    const char* expected;
};

// Takes the parameter interface and not TestWithParam, because TextFormatLog already derives from
// Test and a second copy of that base would clash.
class BadItems : public TextFormatLog, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadItems, AreLoggedAndKeptAsWritten) {
    const BadCase& c = GetParam();
    EXPECT_EQ(Format(c.format, 7, 1.5), c.expected);
    // One error for the whole string, and no exception, so a bad text costs a log line and not the
    // caller's work.
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(world_.log().CapturedContains("Text.Format"));
}

// A bad item stays as written while the good ones around it are filled: "{5} and {0}" gives "{5}
// and 7". "{1:D2}" is refused because argument 1 is 1.5, and D takes whole numbers. In "{0}}" the
// item is complete, so the lone brace after it is the fault.
INSTANTIATE_TEST_SUITE_P(
    All, BadItems,
    ::testing::Values(BadCase{"x{2}y", "x{2}y"}, BadCase{"{5} and {0}", "{5} and 7"},
                      BadCase{"{0:X4}", "{0:X4}"}, BadCase{"{0:N2}!", "{0:N2}!"},
                      BadCase{"{1:D2}", "{1:D2}"}, BadCase{"{0:F100}", "{0:F100}"},
                      BadCase{"{0:G5}", "{0:G5}"}, BadCase{"{a} {0}", "{a} 7"},
                      BadCase{"{-1}", "{-1}"}, BadCase{"{0,}", "{0,}"},
                      BadCase{"{0,5000}", "{0,5000}"}, BadCase{"{0:D{1", "{0:D{1"},
                      BadCase{"{0", "{0"}, BadCase{"tail {", "tail {"}, BadCase{"a}b", "a}b"},
                      BadCase{"{0}}", "7}"}, BadCase{"{1234567}", "{1234567}"}));

TEST_F(TextFormatLog, GoodItemsLogNothing) {
    EXPECT_EQ(Format("{0:D4} {1:F1} {{x}}", 3, 1.15), "0003 1.2 {x}");
    // Looks at lines of any level, so a warning would fail this too.
    EXPECT_TRUE(world_.log().Captured().empty());
}

TEST(NumberText, HelpersMatchTheFormats) {
    EXPECT_EQ(DoubleToText(1e20), "1E+20");
    EXPECT_EQ(FloatToText(12345678.0f), "1.234568E+07");
    EXPECT_EQ(DoubleToFixed(1.15, 1), "1.2");
    EXPECT_EQ(DoubleToFixed(2.5, -1), "3");  // negative decimals act as none
    EXPECT_EQ(FloatToFixed(1.15f, 1), "1.2");
    // Starts with content to show that the call appends and does not overwrite.
    std::string out = "x";
    AppendDoubleFixed(out, 999.5, 0);
    EXPECT_EQ(out, "x1000");
}

// What is saved must read back to the same text, and to within the fifteenth digit.
TEST(StorageText, RoundTripsKnownValues) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1 + 0.2, "0.3"},
        {0.0, "0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {1e20, "1E+20"},
        {-1e20, "-1E+20"},
        {1e-20, "1E-20"},
        {123456.789, "123456.789"},
        {-987654321.125, "-987654321.125"},
        {9007199254740993.0, "9.00719925474099E+15"},
        {5e-324, "4.94065645841247E-324"},
        // A denormal has fewer than 15 digits of its own: the text shows the stored value.
        {1e-310, "9.99999999999997E-311"},
        {2.2250738585072014e-308, "2.2250738585072E-308"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {-std::numeric_limits<double>::max(), "-1.79769313486232E+308"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = DoubleToStorageText(c.value);
        EXPECT_EQ(text, c.text);
        const std::optional<double> back = TryParseDouble(text);
        ASSERT_TRUE(back.has_value());
        // The first save may lose digits, but a second one must not: writing the value read back
        // gives the same text.
        EXPECT_EQ(DoubleToStorageText(*back), text);
        // Infinity minus infinity is NaN and would fail any comparison, so infinities are compared
        // directly. The added 5e-324, the smallest positive double, keeps the tolerance above zero
        // for 0 and for denormals.
        if (std::isfinite(c.value))
            EXPECT_LE(std::fabs(*back - c.value), std::fabs(c.value) * 1e-14 + 5e-324);
        else
            EXPECT_EQ(*back, c.value);
    }
    // In binary 0.1 + 0.2 is not equal to 0.3. After a save and a load it is, because the text
    // holds 15 digits.
    EXPECT_EQ(*TryParseDouble(DoubleToStorageText(0.1 + 0.2)), 0.3);
    // Rounded to 15 digits, this text lies above the largest double. Plain conversion would
    // overflow, so the parser has to bring it back to the maximum.
    EXPECT_EQ(*TryParseDouble("1.79769313486232E+308"), std::numeric_limits<double>::max());
    // Kept out of the table because NaN is not equal to itself.
    EXPECT_TRUE(std::isnan(*TryParseDouble(DoubleToStorageText(kNaN))));
}

TEST(StorageText, RoundTripsRandomValues) {
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns spread over all exponents, denormals included. A uniform range of
        // values would yield almost nothing but large numbers.
        uint64_t raw = bits(random);
        double value;
        std::memcpy(&value, &raw, sizeof value);
        // Patterns with all exponent bits set are NaN or infinity, which the tolerance below can't
        // judge.
        if (!std::isfinite(value)) continue;
        const std::string text = DoubleToStorageText(value);
        const std::optional<double> back = TryParseDouble(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(DoubleToStorageText(*back), text);
        ASSERT_LE(std::fabs(*back - value), std::fabs(value) * 1e-14 + 5e-324) << text;
    }
}

TEST(ParseDoubleText, ReadsPlainNumbers) {
    struct Case {
        const char* text;
        double value;
    };
    // Too small is not an error: 1E-400 reads as 0. Slightly too large is brought down, so
    // 9.99E+308 gives the maximum, while 1E+309 is among the refused texts further on.
    const Case cases[] = {
        {"1E+20", 1e20},
        {"1.5E-07", 1.5e-7},
        {"1e5", 1e5},
        {"2.5e-3", 2.5e-3},
        {" 2.5 ", 2.5},
        {"\t-3\n", -3},
        {"+3", 3},
        {".5", 0.5},
        {"5.", 5},
        {"007", 7},
        {"0.0001", 1e-4},
        {"-0.000123", -0.000123},
        {"1E-400", 0},
        {"Infinity", kInf},
        {"-Infinity", -kInf},
        {"+infinity", kInf},
        {"9.99E+308", std::numeric_limits<double>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> value = TryParseDouble(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
    }
    // 0 and -0 compare equal, so the sign bit has to be asked for.
    EXPECT_TRUE(std::signbit(*TryParseDouble("-0")));
    EXPECT_TRUE(std::isnan(*TryParseDouble("nan")));
}

class ParseDoubleBad : public TextFormatLog, public ::testing::WithParamInterface<const char*> {};

TEST_P(ParseDoubleBad, GivesTheDefaultAndWarns) {
    EXPECT_FALSE(TryParseDouble(GetParam()).has_value());
    // Must be checked before ParseDouble runs, since that call adds the warning counted next.
    EXPECT_TRUE(world_.log().Captured().empty());  // the quiet form says nothing
    EXPECT_EQ(ParseDouble(GetParam(), 42.5), 42.5);
    ASSERT_EQ(world_.log().Captured().size(), 1u);
    EXPECT_EQ(world_.log().Captured()[0].level, engine::LogLevel::Warning);
    // The warning names the default that was used, so the log tells what the program went on with.
    EXPECT_TRUE(world_.log().CapturedContains("42.5"));
}

// Several of these, such as "0x10", "inf" and "nan(1)", would pass std::strtod, so the parser's
// own rules are stricter. Blanks around a number are fine but not inside it, and a sign or an
// exponent needs digits. "nan" is accepted, but not with a sign.
INSTANTIATE_TEST_SUITE_P(All, ParseDoubleBad,
                         ::testing::Values("", "   ", "abc", "1,5", "1.5x", "1.2.3", "--1", "+-1",
                                           "1e", "1e+", "e5", ".", "+", "-", "0x10", "inf",
                                           "nan(1)", "-NaN", "1 000", "Infinityx", "1E+309",
                                           "-1e400", "12e3.5"));

TEST(ParseDoubleText, GoodTextIgnoresTheDefault) {
    // The default 9 is far from 0.3, so returning it by mistake would show.
    EXPECT_EQ(ParseDouble("0.3", 9), 0.3);
}

}  // namespace
}  // namespace game
