/*
 * Runs the UTF-8 decoder over a table of byte strings, valid and broken, and compares the code
 * points. Broken input must give the replacement character and decoding must go on after it.
 */
#include <gtest/gtest.h>

#include "render/Utf8.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

// Short name that keeps the expected strings of the table readable.
constexpr char32_t R = render::kReplacementCharacter;

class Utf8DecodeTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8DecodeTest, Decodes) {
    EXPECT_EQ(render::DecodeUtf8(GetParam().bytes), GetParam().expected) << GetParam().name;
}

// A broken sequence gives one R as a whole, not one for each byte: e2 86 without its third byte
// becomes a single R. Literals are split before "b" because b is a hex digit and would otherwise
// join the escape before it.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8DecodeTest,
    ::testing::Values(Utf8Case{"ascii", "LV 12", U"LV 12"}, Utf8Case{"empty", "", U""},
                      Utf8Case{"latin-1", "caf\xc3\xa9 \xc3\x97 \xc2\xb7",
                               U"caf\u00e9 \u00d7 \u00b7"},
                      Utf8Case{"arrows and symbols",
                               "\xe2\x86\x90\xe2\x86\x92\xe2\x86\x91\xe2\x86\x93\xe2\x9c\x93\xe2"
                               "\x9c\x97\xe2\x98\x85\xe2\x99\xa5",
                               U"\u2190\u2192\u2191\u2193\u2713\u2717\u2605\u2665"},
                      Utf8Case{"four bytes", "\xf0\x9f\x90\x94", U"\U0001F414"},
                      Utf8Case{"stray continuation byte",
                               "a\x80"
                               "b",
                               {U'a', R, U'b'}},
                      Utf8Case{"cut off at the end", "ab\xe2\x86", {U'a', U'b', R}},
                      Utf8Case{"cut off before a letter",
                               "a\xe2\x86"
                               "b",
                               {U'a', R, U'b'}},
                      Utf8Case{"overlong slash", "\xc0\xaf", {R}},
                      Utf8Case{"surrogate", "\xed\xa0\x80", {R}},
                      Utf8Case{"above U+10FFFF", "\xf4\x90\x80\x80", {R}},
                      Utf8Case{"invalid lead byte",
                               "\xff"
                               "x",
                               {R, U'x'}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "latin-1"
        // becomes "latin_1". The cast matters because isalnum is undefined for negative values.
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

}  // namespace
