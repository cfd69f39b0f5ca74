#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RenderTestSupport.h"
#include "render/FontAtlas.h"
#include "render/Utf8.h"

namespace {

using rendertest::GameFont;

class FontAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!rendertest::FontsPresent()) GTEST_SKIP() << "DejaVu fonts are not installed";
    }
};

// Every character the game's labels use must come from the font itself, in both faces, not
// from the replacement glyph.
TEST_F(FontAtlasTest, HasTheCharactersTheGameWrites) {
    const std::u32string wanted = render::DecodeUtf8(
        "0123456789 ABCXYZ abcxyz +-%/:.,!?\xe2\x86\x90\xe2\x86\x92\xe2\x86\x91\xe2\x86\x93"
        "\xe2\x9c\x93\xe2\x9c\x97\xe2\x98\x85\xe2\x99\xa5\xc3\x97\xc2\xb7\xc3\xa9\xc3\xbc\xc3\x9f");
    for (auto face : {render::FontAtlas::Regular, render::FontAtlas::Bold})
        for (char32_t c : wanted)
            EXPECT_TRUE(GameFont().Has(face, c)) << "U+" << std::hex << static_cast<int>(c);
}

TEST_F(FontAtlasTest, UnknownCharactersFallBackToTheReplacement) {
    const render::Glyph* g = GameFont().Find(render::FontAtlas::Regular, U'\u4e2d');
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g, GameFont().Find(render::FontAtlas::Regular, render::kReplacementCharacter));
}

TEST_F(FontAtlasTest, GlyphsPointAtTheirDistanceFieldsInTheAtlas) {
    const auto& font = GameFont();
    ASSERT_GT(font.width(), 0);
    const render::Glyph* a = font.Find(render::FontAtlas::Bold, U'A');
    ASSERT_TRUE(a->visible);
    EXPECT_GT(a->advance, 0.4f);
    EXPECT_LT(a->advance, 1.f);
    for (float uv : {a->u0, a->u1, a->v0, a->v1}) {
        EXPECT_GE(uv, 0.f);
        EXPECT_LE(uv, 1.f);
    }
    // The middle of the bar of the A lies inside the glyph: the field is above the edge value.
    int x = static_cast<int>((a->u0 + a->u1) * 0.5f * font.width());
    int yLow = static_cast<int>(a->v0 * font.height()),
        yHigh = static_cast<int>(a->v1 * font.height());
    int inside = 0;
    for (int y = yLow; y < yHigh; ++y)
        if (font.pixels()[static_cast<size_t>(y) * font.width() + x] > 128) ++inside;
    EXPECT_GT(inside, 0);
    // A space has an advance but nothing to draw.
    const render::Glyph* space = font.Find(render::FontAtlas::Regular, U' ');
    EXPECT_FALSE(space->visible);
    EXPECT_GT(space->advance, 0.f);
}

// The Chinese texts of the language table draw from the cut-down font the game ships, in both
// faces, while Latin letters still come from the main font.
TEST_F(FontAtlasTest, TheShippedFallbackCoversEveryChineseTextOfTheTable) {
    render::FontAtlas font;
    font.SetFallbackFont(HATCHERY_TEST_ASSET_DIR "/fonts/cjk.ttf");
    std::string error;
    ASSERT_TRUE(font.Build(rendertest::kRegularFont, rendertest::kBoldFont,
                           render::DefaultCharacterSet(), 24, error))
        << error;
    EXPECT_EQ(font.fallbackError(), "");
    std::ifstream table(HATCHERY_TEST_ASSET_DIR "/refdata/language.txt");
    std::string line;
    int checked = 0;
    while (std::getline(table, line)) {
        std::u32string cn = render::DecodeUtf8(line.substr(line.find('\t') + 1));
        for (char32_t c : cn) {
            if (c < 0x3000) continue;
            ++checked;
            EXPECT_TRUE(font.Has(render::FontAtlas::Regular, c)) << static_cast<int>(c);
            EXPECT_TRUE(font.Has(render::FontAtlas::Bold, c)) << static_cast<int>(c);
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_NE(font.Find(render::FontAtlas::Regular, U'A')->index, 0);
}

TEST_F(FontAtlasTest, AMissingFallbackLeavesTheMainFontWorking) {
    render::FontAtlas font;
    font.SetFallbackFont("/nonexistent/cjk.ttf");
    std::string error;
    ASSERT_TRUE(font.Build(rendertest::kRegularFont, rendertest::kBoldFont, U"abc?", 24, error));
    EXPECT_NE(font.fallbackError().find("/nonexistent/cjk.ttf"), std::string::npos);
    EXPECT_FALSE(font.Has(render::FontAtlas::Regular, U'\u4E2D'));
}

TEST(FontAtlasFiles, AMissingFontIsReportedNotCrashed) {
    render::FontAtlas font;
    std::string error;
    EXPECT_FALSE(font.Build("/nonexistent/font.ttf", "/nonexistent/bold.ttf", U"abc", 32, error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
