/*
 * Checks how a string becomes glyph quads inside a rectangle: anchoring, wrapping, line breaks,
 * scaling and shrinking to fit. Layout decodes the text and runs LayoutText with the shared game
 * font, and Ink reduces the quads to one bounding box, which most position checks measure. The y
 * axis points up, so upper text has the larger y. The fixtures all build on TextLayoutTest, which
 * skips a test when the fonts are not installed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderTestSupport.h"
#include "render/TextLayout.h"
#include "render/Utf8.h"

namespace {

using engine::TextAnchor;
using engine::UiRect;
using rendertest::GameFont;

struct Box {
    // Starts inside out, so the first quad sets all four sides. With no quads it stays that way,
    // with x0 greater than x1.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// Measures whole quads, so a limit on the result has to allow for Margin on top of the letters.
Box Ink(const render::TextLayoutResult& r) {
    Box b;
    for (const auto& q : r.quads) {
        b.x0 = std::min(b.x0, q.x0);
        b.y0 = std::min(b.y0, q.y0);
        b.x1 = std::max(b.x1, q.x1);
        b.y1 = std::max(b.y1, q.y1);
    }
    return b;
}

render::TextLayoutResult Layout(const std::string& text, TextAnchor anchor, UiRect rect,
                                bool wrap = true, float size = 20) {
    render::TextStyle style;
    style.fontSize = size;
    style.alignment = anchor;
    style.wrap = wrap;
    render::TextLayoutResult r;
    render::LayoutText(GameFont(), render::DecodeUtf8(text), style, rect, r);
    return r;
}

// Glyph quads reach past the letters by the distance field's margin.
float Margin(float size) {
    // Scales the spread from the font's glyph pixels to the drawn size. With a spread of 8 and
    // glyphs of 64 pixels, say, size 20 would give 2.5.
    return GameFont().sdfSpread() / static_cast<float>(GameFont().glyphPixels()) * size;
}

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so no test reaches
        // GameFont without its files.
        if (!rendertest::FontsPresent()) GTEST_SKIP() << "DejaVu fonts are not installed";
    }
};

struct AlignCase {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
};

// The parameter comes from WithParamInterface because TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class TextAlignTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, PlacesTheTextWhereItsAnchorSays) {
    const UiRect rect{100, 50, 300, 120};
    auto r = Layout("Coins 123", GetParam().anchor, rect);
    ASSERT_EQ(r.lines, 1);
    Box ink = Ink(r);
    // Gaps between ink and rectangle, whose right edge is at 400. A left anchor needs a small left
    // gap, a right anchor a small right one, and centring needs the two to match.
    float left = ink.x0 - rect.x, right = rect.x + rect.width - ink.x1;
    switch (GetParam().column) {
        case 0:
            EXPECT_LT(left, 4.f);
            break;
        case 1:
            EXPECT_NEAR(left, right, 4.f);
            break;
        default:
            EXPECT_LT(right, 4.f);
            break;
    }
    // The rectangle's top is at y = 170, so the gap above is measured down from there.
    float below = ink.y0 - rect.y, above = rect.y + rect.height - ink.y1;
    switch (GetParam().row) {
        case 0:
            EXPECT_LT(above, 10.f);
            break;
        case 1:
            EXPECT_NEAR(above, below, 5.f);
            break;
        default:
            EXPECT_LT(below, 10.f);
            break;
    }
    // Holds for all nine anchors: even text set against the top or bottom keeps its quads inside
    // the rectangle.
    EXPECT_GT(above, 0.f);
    EXPECT_GT(below, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignTest,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{TextAnchor::UpperCenter, 1, 0},
                                           AlignCase{TextAnchor::UpperRight, 2, 0},
                                           AlignCase{TextAnchor::MiddleLeft, 0, 1},
                                           AlignCase{TextAnchor::MiddleCenter, 1, 1},
                                           AlignCase{TextAnchor::MiddleRight, 2, 1},
                                           AlignCase{TextAnchor::LowerLeft, 0, 2},
                                           AlignCase{TextAnchor::LowerCenter, 1, 2},
                                           AlignCase{TextAnchor::LowerRight, 2, 2}));

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    const UiRect rect{0, 0, 150, 400};
    auto r = Layout("Chicken is full! Please upgrade the coop.", TextAnchor::UpperLeft, rect);
    EXPECT_GE(r.lines, 3);
    // The letters must end by 150, the quads may reach further by the margin, and 0.5 absorbs
    // rounding.
    EXPECT_LE(Ink(r).x1, rect.width + Margin(20) + 0.5f);
    // Unwrapped it runs on in one line past the edge, with the same glyphs.
    auto one =
        Layout("Chicken is full! Please upgrade the coop.", TextAnchor::UpperLeft, rect, false);
    EXPECT_EQ(one.lines, 1);
    EXPECT_GT(Ink(one).x1, rect.width);
    // Equal counts show that wrapping moves glyphs to other lines without losing or adding a quad.
    EXPECT_EQ(one.quads.size(), r.quads.size());
}

// With no space to break at, the layout has to split inside the word or it would run past 60.
TEST_F(TextLayoutTest, BreaksAWordTooLongForTheLine) {
    auto r = Layout("WWWWWWWWWWWWWWWW", TextAnchor::UpperLeft, {0, 0, 60, 400});
    EXPECT_GE(r.lines, 3);
    EXPECT_LE(Ink(r).x1, 60.f + Margin(20) + 0.5f);
}

TEST_F(TextLayoutTest, KeepsExplicitLineBreaksAndEmptyLines) {
    // The empty line between the two breaks counts, which makes three. Below, a break at the very
    // end opens a second line with nothing on it.
    auto r = Layout("LEVEL UP\n\nx2", TextAnchor::UpperLeft, {0, 0, 500, 400});
    EXPECT_EQ(r.lines, 3);
    auto trailing = Layout("a\n", TextAnchor::UpperLeft, {0, 0, 500, 400});
    EXPECT_EQ(trailing.lines, 2);
}

TEST_F(TextLayoutTest, TrailingSpacesDoNotShiftCentredText) {
    const UiRect rect{0, 0, 300, 60};
    Box plain = Ink(Layout("Max", TextAnchor::MiddleCenter, rect));
    Box spaced = Ink(Layout("Max    ", TextAnchor::MiddleCenter, rect));
    // If the four spaces counted towards the line's width, centring would push the word left by
    // half of their width.
    EXPECT_NEAR(plain.x0, spaced.x0, 0.01f);
}

TEST_F(TextLayoutTest, ScalesWithTheFontSize) {
    // The rectangle is far wider than the text, so no wrapping disturbs the comparison. The quad
    // margin grows with the size as well, so the ratio stays 2 with it included.
    Box small = Ink(Layout("12.5K", TextAnchor::LowerLeft, {0, 0, 1000, 1000}, true, 20));
    Box big = Ink(Layout("12.5K", TextAnchor::LowerLeft, {0, 0, 1000, 1000}, true, 40));
    EXPECT_NEAR((big.x1 - big.x0) / (small.x1 - small.x0), 2.f, 0.05f);
}

TEST_F(TextLayoutTest, NothingForEmptyTextOrZeroSize) {
    EXPECT_TRUE(Layout("", TextAnchor::MiddleCenter, {0, 0, 100, 100}).quads.empty());
    EXPECT_TRUE(Layout("abc", TextAnchor::MiddleCenter, {0, 0, 100, 100}, true, 0).quads.empty());
}

}  // namespace

namespace {

// The shrinks flag selects the expectation: the size stays at 32, or it drops to somewhere from 16
// up to 32.
struct FitCase {
    const char* text;
    UiRect rect;
    bool wrap;
    bool shrinks;
};

class TextFitTest : public TextLayoutTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(TextFitTest, ShrinksOnlyWhatRunsPastItsBoxAndNeverBelowHalfSize) {
    const FitCase& c = GetParam();
    render::TextStyle style;
    style.fontSize = 32;
    style.wrap = c.wrap;
    style.shrinkToFit = true;
    render::TextLayoutResult r;
    // The return value is the font size the layout settled on, while r holds the layout made with
    // it.
    float used = render::LayoutTextToFit(GameFont(), render::DecodeUtf8(c.text), style, c.rect, r);
    if (!c.shrinks) {
        EXPECT_FLOAT_EQ(used, 32);
        return;
    }
    EXPECT_LT(used, 32);
    EXPECT_GE(used, 16);
    // At 16, half of 32, shrinking stops even if the text still overflows, as it must for a whole
    // sentence in an 8 x 8 box. The fit can therefore be demanded only above that size.
    if (used > 16) {
        EXPECT_LE(r.width, c.rect.width + 0.5f);
        // Height is checked for wrapped text, where a smaller size also changes how many lines
        // there are.
        if (c.wrap) {
            EXPECT_LE(r.height, c.rect.height + 0.5f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TextFitTest,
    ::testing::Values(FitCase{"150", {0, 0, 130, 44}, false, false},
                      FitCase{"675.7B", {0, 0, 90, 44}, false, true},
                      FitCase{"Hire Molly first", {0, 0, 120, 60}, false, true},
                      FitCase{"Auto egg collection for a while", {0, 0, 160, 50}, true, true},
                      FitCase{"no room at all, however small", {0, 0, 8, 8}, false, true}));

// shrinkToFit keeps its default here, so the size stays at 32 and the text is allowed to overrun
// the 40-unit box.
TEST_F(TextLayoutTest, ShrinkingIsOffUnlessAsked) {
    render::TextStyle style;
    style.fontSize = 32;
    style.wrap = false;
    render::TextLayoutResult r;
    float used = render::LayoutTextToFit(GameFont(), render::DecodeUtf8("675.7B coins"), style,
                                         {0, 0, 40, 40}, r);
    EXPECT_FLOAT_EQ(used, 32);
    EXPECT_GT(r.width, 40);
}

}  // namespace
