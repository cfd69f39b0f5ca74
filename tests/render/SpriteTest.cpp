/*
 * Follows a sprite from its JSON description to the screen texture: the parser fills a recipe,
 * each shape is judged by a distance that is negative inside, the rasteriser writes RGBA bytes,
 * and the atlas packs sprites and finds them by name. Parse supplies the recipes for the drawing
 * and atlas tests, and Pixel reads back what RasterizeSprite wrote. The atlas tests share a
 * fixture that captures the log, and they fill the atlas, call Build, and look names up after
 * that. The last one reads the real asset folder, so a change to data alone can make it fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/World.h"
#include "render/SpriteAtlas.h"
#include "render/SpriteRecipe.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A refused recipe marks the test as failed but does not stop it, and r is returned as the parser
// left it. Text that is not valid JSON makes json::parse throw instead.
render::SpriteRecipe Parse(const char* text) {
    render::SpriteRecipe r;
    std::string error;
    EXPECT_TRUE(render::ParseSpriteRecipe(json::parse(text), r, error)) << error;
    return r;
}

// RGBA of a pixel, counted from the bottom left.
std::array<int, 4> Pixel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    // Rows are stored one after another with four bytes per pixel: in a 32-wide image, (16, 16)
    // starts at byte (16 * 32 + 16) * 4 = 2112. Nothing checks the range, so x and y must lie
    // inside the image.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The strings are all valid JSON, so json::parse accepts them and the refusal has to come from
// ParseSpriteRecipe. Some break a rule between fields: borders of 20 and 20 need 40 pixels where
// the sprite has 32.
TEST(SpriteRecipe, BrokenDescriptionsAreRefusedWithAReason) {
    const char* cases[] = {
        R"([1, 2])",
        R"({"size": [32, 32]})",
        R"({"layers": []})",
        R"({"layers": [{"shape": "blob"}]})",
        R"({"layers": [{"shape": "circle", "color": "orange"}]})",
        R"({"layers": [{"shape": "circle", "radius": "big"}]})",
        R"({"layers": [{"shape": "polygon", "vertices": [[0, 0], [1, 1]]}]})",
        R"({"size": [0, 32], "layers": [{"shape": "circle"}]})",
        R"({"size": [32.5, 32], "layers": [{"shape": "circle"}]})",
        R"({"size": [32, 32], "border": [20, 0, 20, 0], "layers": [{"shape": "circle"}]})",
        R"({"alias": ""})",
    };
    for (const char* text : cases) {
        render::SpriteRecipe r;
        // Declared inside the loop, so a reason left by one case cannot satisfy the check of the
        // next.
        std::string error;
        EXPECT_FALSE(render::ParseSpriteRecipe(json::parse(text), r, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The layer text is one JSON object, which the test wraps in a "layers" array before parsing.
struct DistanceCase {
    const char* layer;
    engine::Vec2 inside, outside;  // fractions of a 100 x 100 sprite
};

class LayerDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(LayerDistanceTest, IsNegativeInsideAndPositiveOutside) {
    std::string text = std::string(R"({"layers": [)") + GetParam().layer + "]}";
    render::SpriteRecipe r = Parse(text.c_str());
    // Has to be an ASSERT, because the lines below index the first layer.
    ASSERT_EQ(r.layers.size(), 1u);
    engine::Vec2 size(100, 100);
    // The points become pixels here: for the circle, (0.5, 0.7) is (50, 70), 20 from the centre
    // and within the radius of 30, while 0.85 puts the other point 35 away. The sign alone is
    // compared, so a shape may return an approximate distance.
    EXPECT_LT(render::LayerDistance(r.layers[0], GetParam().inside * size, size), 0.f);
    EXPECT_GT(render::LayerDistance(r.layers[0], GetParam().outside * size, size), 0.f);
}

// Several outside points sit where a simpler shape would cover them. The roundrect's (0.11, 0.11)
// is inside the plain rectangle but about 0.27 from the corner circle's centre at (0.3, 0.3), more
// than the 0.2 radius. The ring's is its empty middle, and the polyline's lies between the two
// arms, which a filled triangle would include.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LayerDistanceTest,
    ::testing::Values(
        DistanceCase{R"({"shape": "circle", "center": [0.5, 0.5], "radius": 0.3})",
                     {0.5f, 0.7f},
                     {0.5f, 0.85f}},
        DistanceCase{R"({"shape": "ellipse", "center": [0.5, 0.5], "radii": [0.4, 0.1]})",
                     {0.85f, 0.5f},
                     {0.5f, 0.65f}},
        DistanceCase{R"({"shape": "roundrect", "rect": [0.1, 0.1, 0.9, 0.5], "corner": 0.2})",
                     {0.5f, 0.3f},
                     {0.11f, 0.11f}},
        DistanceCase{R"({"shape": "polygon", "vertices": [[0.1, 0.1], [0.9, 0.1], [0.5, 0.9]]})",
                     {0.5f, 0.3f},
                     {0.2f, 0.8f}},
        DistanceCase{R"({"shape": "star", "center": [0.5, 0.5], "radius": 0.45, "inner": 0.2})",
                     {0.5f, 0.9f},
                     {0.5f + 0.3f * 0.951f, 0.5f + 0.3f * 0.309f + 0.1f}},
        DistanceCase{R"({"shape": "ring", "center": [0.5, 0.5], "radius": 0.3, "width": 0.1})",
                     {0.8f, 0.5f},
                     {0.5f, 0.5f}},
        DistanceCase{R"({"shape": "line", "vertices": [[0.1, 0.1], [0.9, 0.9]], "width": 0.1})",
                     {0.5f, 0.5f},
                     {0.1f, 0.9f}},
        DistanceCase{
            R"({"shape": "polyline", "vertices": [[0.1, 0.5], [0.5, 0.1], [0.9, 0.9]], "width": 0.1})",
            {0.7f, 0.5f},
            {0.5f, 0.5f}},
        DistanceCase{R"({"shape": "heart", "center": [0.5, 0.5], "radius": 0.4})",
                     {0.5f, 0.45f},
                     {0.5f, 0.9f}}));

TEST(SpriteRecipe, RasterisesPremultipliedWithCleanEdges) {
    // The colour's last byte is alpha: hex 80 is 128, about half. Full red at that alpha is stored
    // as 128, not 255.
    auto r = Parse(R"({"size": [32, 32], "layers": [
        {"shape": "circle", "center": [0.5, 0.5], "radius": 0.4, "color": "#FF000080"}]})");
    std::vector<uint8_t> px;
    render::RasterizeSprite(r, px);
    ASSERT_EQ(px.size(), 32u * 32u * 4u);
    auto centre = Pixel(px, 32, 16, 16);
    EXPECT_NEAR(centre[3], 128, 1);
    EXPECT_NEAR(centre[0], 128, 1);  // premultiplied: red times alpha
    EXPECT_EQ(Pixel(px, 32, 0, 0)[3], 0);
    // Somewhere on the rim a pixel is partly covered: the edge is smoothed, not stepped.
    bool partial = false;
    // Row 16 crosses the rim near x = 3.2 and x = 28.8, inside pixels 3 and 28 and not on their
    // borders, so partial coverage has to turn up there.
    for (int x = 0; x < 32; ++x) {
        int a = Pixel(px, 32, x, 16)[3];
        // The bounds leave out empty pixels near 0 and fully covered ones near 128.
        partial = partial || (a > 5 && a < 123);
    }
    EXPECT_TRUE(partial);
    // In premultiplied data no colour byte can exceed its alpha. An edge pixel that kept red at
    // 255 while its alpha fell would fail here.
    for (size_t i = 0; i < px.size(); i += 4)
        for (int k = 0; k < 3; ++k) ASSERT_LE(px[i + k], px[i + 3]);
}

// Rows count from the bottom, so "color" is the top and "color2" the bottom. A linear ramp over 64
// rows gives about 10 at row 2 and 245 at row 61, which leaves room within both limits.
TEST(SpriteRecipe, GradientRunsFromTheBottomColourToTheTopOne) {
    auto r = Parse(R"({"size": [16, 64], "layers": [
        {"shape": "roundrect", "rect": [0, 0, 1, 1], "corner": 0, "color": "#FFFFFF", "color2": "#000000"}]})");
    std::vector<uint8_t> px;
    render::RasterizeSprite(r, px);
    EXPECT_LT(Pixel(px, 16, 8, 2)[0], 30);
    EXPECT_GT(Pixel(px, 16, 8, 61)[0], 225);
}

// In pixels the disc has a radius of 28.8, the outline is 6.4 wide and the hole's radius is 6.4.
// Measured up from the centre at 32, row 44 is about 12 away, between hole and rim, and row 58 is
// about 26 away, inside the outline band that starts at 22.4.
TEST(SpriteRecipe, EraseCutsAHoleAndOutlineRimsTheEdge) {
    auto r = Parse(R"({"size": [64, 64], "layers": [
        {"shape": "circle", "radius": 0.45, "color": "#FFFFFF", "outline": 0.1, "outlineColor": "#0000FF"},
        {"shape": "circle", "radius": 0.1, "mode": "erase"}]})");
    std::vector<uint8_t> px;
    render::RasterizeSprite(r, px);
    EXPECT_EQ(Pixel(px, 64, 32, 32)[3], 0);  // the hole
    auto body = Pixel(px, 64, 32, 44);
    EXPECT_EQ(body[0], 255);  // white inside the rim
    auto rim = Pixel(px, 64, 32, 58);
    EXPECT_LT(rim[0], 40);
    EXPECT_GT(rim[2], 200);  // blue on the rim
}

// gtest builds a new fixture for each test, so atlas and log start empty. Capture begins in SetUp,
// before the test body can make the atlas log anything.
class SpriteAtlasTest : public ::testing::Test {
  protected:
    engine::World world{engine::WorldOptions::Quiet(HATCHERY_TEST_ASSET_DIR)};
    render::SpriteAtlas atlas;
    void SetUp() override { world.log().StartCapture(); }
};

TEST_F(SpriteAtlasTest, FindsSpritesByBareNamePackPathOrAlias) {
    // The two coin_02 sprites differ in width, which is how the checks below tell which pack
    // answered.
    atlas.Add("UI/coin_02", Parse(R"({"size": [40, 40], "layers": [{"shape": "circle"}]})"));
    atlas.Add("Shop/coin_02", Parse(R"({"size": [20, 20], "layers": [{"shape": "circle"}]})"));
    atlas.Add("Shop/sale", Parse(R"({"size": [20, 30], "layers": [{"shape": "circle"}]})"));
    atlas.Add("UI/coin", Parse(R"({"alias": "coin_02"})"));
    ASSERT_TRUE(atlas.Build());
    const auto* bare = atlas.Find("coin_02");
    // Stops the test on null, since bare is dereferenced from here on.
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->width, 40);  // the UI pack comes first
    // Comparing pointers shows that the longer names reach the same entry and not an equal copy.
    EXPECT_EQ(atlas.Find("UI/coin_02"), bare);
    EXPECT_EQ(atlas.Find("Atlas/UI/coin_02"), bare);
    EXPECT_EQ(atlas.Find("Shop/coin_02")->width, 20);
    EXPECT_EQ(atlas.Find("sale")->height, 30);  // any pack that has it
    ASSERT_NE(atlas.Find("coin"), nullptr);
    // An alias shares its target's place in the texture, so the left edge is compared and not the
    // pointer.
    EXPECT_EQ(atlas.Find("coin")->u0, bare->u0);
    EXPECT_EQ(atlas.Find("nothing"), nullptr);
}

TEST_F(SpriteAtlasTest, AMissingSpriteIsAPlainRoundedRectLoggedOnce) {
    // Build must succeed with no sprites added, and the fallback rectangle must exist even then.
    ASSERT_TRUE(atlas.Build());
    const auto& a = atlas.Lookup("no_such_icon");
    const auto& b = atlas.Lookup("no_such_icon");
    EXPECT_EQ(&a, &atlas.rounded());
    EXPECT_EQ(&b, &atlas.rounded());
    int lines = 0;
    // Two lookups of the same missing name may leave one line in the log, or a window drawn every
    // frame would flood it.
    for (const auto& l : world.log().Captured())
        if (l.text.find("no_such_icon") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_GT(atlas.rounded().border[0], 0.f);  // it slices, so it stays crisp at any size
}

TEST_F(SpriteAtlasTest, SpritesDoNotOverlapInTheTexture) {
    for (int i = 0; i < 40; ++i)
        atlas.Add("UI/s" + std::to_string(i),
                  Parse(R"({"size": [50, 70], "layers": [{"shape": "circle"}]})"));
    ASSERT_TRUE(atlas.Build());
    std::vector<const render::SpriteInfo*> all;
    for (int i = 0; i < 40; ++i) all.push_back(atlas.Find("s" + std::to_string(i)));
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            // Two boxes are apart if one ends before the other starts along u or along v. Using <=
            // lets neighbours share an edge: 0 to 0.1 and 0.1 to 0.2 pass.
            bool apart = all[i]->u1 <= all[j]->u0 || all[j]->u1 <= all[i]->u0 ||
                         all[i]->v1 <= all[j]->v0 || all[j]->v1 <= all[i]->v0;
            EXPECT_TRUE(apart) << i << " " << j;
        }
}

// The game's own atlas: every recipe is well formed, and every sprite that a table or a window
// asset names is there (a missing one would show as a blank rounded rectangle).
TEST_F(SpriteAtlasTest, TheGameAtlasHasEverySpriteItsDataNames) {
    const std::string root = HATCHERY_TEST_ASSET_DIR;
    int loaded = atlas.LoadFolder(root + "/Atlas");
    // Guards against a wrong or nearly empty folder, which could otherwise load without complaint.
    EXPECT_GT(loaded, 50);
    ASSERT_TRUE(atlas.Build());
    // Any line logged while loading or building counts as a failure, so a recipe that merely warns
    // fails too.
    for (const auto& l : world.log().Captured()) ADD_FAILURE() << "while loading: " << l.text;

    // These two names are checked whatever the data files say, and the set drops names that occur
    // more than once.
    std::set<std::string> named = {"coin_02", "diamond_11"};
    // Icon columns of the reference tables.
    for (const char* table : {"refdata/research.txt", "refdata/worker.txt"}) {
        std::ifstream in(root + "/" + table);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The underscore is a word character, so \b accepts "icon_egg" but not the tail of
        // "big_icon_egg".
        std::regex icon(R"(\b(icon_[A-Za-z0-9_]+))");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), icon);
             it != std::sregex_iterator(); ++it)
            named.insert((*it)[1]);
    }
    // "sprite" values in the window and object templates.
    std::regex sprite(R"re("sprite"\s*:\s*"([^"]+)")re");
    // The pattern needs at least one character between the quotes, so an empty "sprite" value asks
    // for nothing.
    for (const char* dir : {"/ui", "/Prefab", "/scene"}) {
        // Iterating a folder that does not exist would throw, so an absent one is passed over.
        if (!fs::is_directory(root + dir)) continue;
        for (const auto& f : fs::recursive_directory_iterator(root + dir)) {
            if (f.path().extension() != ".json") continue;
            std::ifstream in(f.path());
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), sprite);
                 it != std::sregex_iterator(); ++it)
                named.insert((*it)[1]);
        }
    }
    // EXPECT lets the loop go on, so one run lists all the missing sprites.
    for (const auto& name : named)
        EXPECT_NE(atlas.Find(name), nullptr)
            << "no sprite \"" << name << "\": add assets/Atlas/UI/" << name << ".json";
}

}  // namespace
