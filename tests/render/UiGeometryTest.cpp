/*
 * Checks the triangles built for UI images and text: positions, texture points, colours and the
 * mode that tells sprites from glyphs. Build runs AppendImage on an empty list, and the tests
 * compare the covered area with the expected share of the rectangle, then look at single corners
 * or points. The slicing tests also call ImageQuads, which yields the pieces before they are cut
 * into triangles. ImageShape holds a pointer to its sprite, so each test keeps the sprite alive in
 * a local.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "render/UiGeometry.h"

namespace {

using engine::FillMethod;
using engine::Vec2;
using rendertest::Area;

// The texture range is off zero and differs between u and v, so code that ignores the offset or
// swaps the axes gives wrong numbers.
render::SpriteInfo Sprite(int w, int h, std::array<float, 4> border = {0, 0, 0, 0}) {
    render::SpriteInfo s;
    s.u0 = 0.25f;
    s.u1 = 0.75f;
    s.v0 = 0.5f;
    s.v1 = 1.0f;
    s.width = w;
    s.height = h;
    s.border = border;
    return s;
}

std::vector<render::UiVertex> Build(const render::ImageShape& img,
                                    const engine::Mat4& m = engine::Mat4(1)) {
    std::vector<render::UiVertex> out;
    render::AppendImage(out, m, img);
    return out;
}

TEST(UiGeometry, SimpleImageCoversItsRectWithTheWholeSprite) {
    render::SpriteInfo s = Sprite(32, 32);
    render::ImageShape img;
    img.rect = {10, 20, 100, 50};
    img.sprite = &s;
    img.color = {1, 0.5f, 0, 0.5f};
    auto v = Build(img);
    // One quad is two triangles of three vertices, with no shared corners.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(Area(v), 5000.f, 1e-2f);
    for (const auto& c : v) {
        // The texture point follows the corner: left edge at u0, top edge at v1.
        EXPECT_FLOAT_EQ(c.u, c.x == 10 ? s.u0 : s.u1);
        EXPECT_FLOAT_EQ(c.v, c.y == 20 ? s.v0 : s.v1);
        EXPECT_EQ(c.r, 255);
        // Half of 255 is 127.5, so colours are rounded to the nearest byte and not cut down to
        // 127.
        EXPECT_EQ(c.g, 128);
        EXPECT_EQ(c.a, 128);
        EXPECT_EQ(c.mode, render::kSpriteMode);
    }
}

TEST(UiGeometry, PlacesCornersThroughTheMatrix) {
    render::SpriteInfo s = Sprite(8, 8);
    render::ImageShape img;
    img.rect = {-1, -1, 2, 2};
    img.sprite = &s;
    // glm multiplies on the right, so a point is moved first and scaled second: z becomes (0 + 5)
    // * 10 = 50, where the other order would give 5. The 2 x 2 rectangle grows to 20 x 20, hence
    // the area of 400.
    engine::Mat4 m =
        glm::translate(glm::scale(engine::Mat4(1), engine::Vec3(10)), engine::Vec3(3, 4, 5));
    auto v = Build(img, m);
    EXPECT_NEAR(Area(v), 400.f, 1e-2f);
    for (const auto& c : v) EXPECT_FLOAT_EQ(c.z, 50.f);
}

TEST(UiGeometry, SlicedImageKeepsItsCornersAtBorderSize) {
    render::SpriteInfo s = Sprite(48, 48, {16, 16, 16, 16});
    render::ImageShape img;
    img.rect = {0, 0, 300, 100};
    img.sprite = &s;
    img.type = engine::ImageType::Sliced;
    std::vector<std::array<render::UiCorner, 4>> quads;
    render::ImageQuads(img, quads);
    // Three columns by three rows, with the bottom-left piece first. Corners 0 and 2 of a piece
    // lie diagonally opposite, so their difference is its size.
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left corner piece: 16 x 16 units showing the sprite's 16-pixel corner.
    const auto& q = quads[0];
    EXPECT_FLOAT_EQ(q[2].p.x - q[0].p.x, 16.f);
    EXPECT_FLOAT_EQ(q[2].p.y - q[0].p.y, 16.f);
    // The border is 16 of 48 pixels, a third of the sprite's u range: 0.5 / 3, about 0.167. The
    // total area below equals 300 * 100, so the pieces leave no gaps and do not overlap.
    EXPECT_FLOAT_EQ(q[2].uv.x - q[0].uv.x, (s.u1 - s.u0) / 3);
    EXPECT_NEAR(Area(Build(img)), 30000.f, 0.1f);
}

// Borders of 16 and 16 need 32 units, but the rectangle is 20 wide. Unshrunk, the right border
// would start at 4, before the left one ends at 16, and the area would no longer come to 20 * 40 =
// 800.
TEST(UiGeometry, SlicedBordersShrinkWhenTheRectIsSmallerThanThey) {
    render::SpriteInfo s = Sprite(48, 48, {16, 16, 16, 16});
    render::ImageShape img;
    img.rect = {0, 0, 20, 40};
    img.sprite = &s;
    img.type = engine::ImageType::Sliced;
    std::vector<std::array<render::UiCorner, 4>> quads;
    render::ImageQuads(img, quads);
    for (const auto& q : quads) {
        EXPECT_GE(q[0].p.x, 0.f);
        EXPECT_LE(q[2].p.x, 20.f);
    }
    EXPECT_NEAR(Area(Build(img)), 800.f, 0.1f);
}

struct FillCase {
    FillMethod method;
    // Its meaning depends on the method, as the cases below show: 0 and 1 are left and right for
    // Horizontal, bottom and top for Vertical, and 0 to 3 are bottom, right, top and left for
    // Radial360.
    int origin;
    bool clockwise;
    float amount;
    engine::UiRect rect;
    Vec2 shownPoint;   // a point that must be covered
    Vec2 hiddenPoint;  // a point that must not be
    // A radial fill sweeps an angle, so its area is the amount only at eighths of a turn.
    bool areaIsAmount = true;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

bool Covers(const std::vector<render::UiVertex>& v, Vec2 p) {
    // Written as i + 2 < size because size - 2 would wrap round to a huge number for an empty
    // list.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 a(v[i].x, v[i].y), b(v[i + 1].x, v[i + 1].y), c(v[i + 2].x, v[i + 2].y);
        auto side = [](Vec2 o, Vec2 e, Vec2 q) {
            return (e.x - o.x) * (q.y - o.y) - (e.y - o.y) * (q.x - o.x);
        };
        float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
        // A point is inside when it lies on the same side of all three edges. Both signs are
        // accepted, so the winding does not matter, and a point on an edge counts as covered.
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
}

// The fill grows from the chosen origin, over the share of the rectangle that the amount says.
TEST_P(FillTest, ShowsTheFilledShareFromItsOrigin) {
    const auto& c = GetParam();
    render::SpriteInfo s = Sprite(64, 64);
    render::ImageShape img;
    img.rect = c.rect;
    img.sprite = &s;
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.fillAmount = c.amount;
    auto v = Build(img);
    if (c.areaIsAmount) {
        // For a quarter of the 200 x 100 rectangle this expects 5000.
        EXPECT_NEAR(Area(v), c.amount * c.rect.width * c.rect.height, 0.5f);
    }
    EXPECT_TRUE(Covers(v, c.shownPoint));
    EXPECT_FALSE(Covers(v, c.hiddenPoint));
    // Texture points stay where they would be without the cut.
    for (const auto& p : v) {
        // A cut must crop the sprite, not squeeze it. With a quarter shown from the left, the cut
        // edge has fx = 0.25, so u is 0.25 + 0.25 * 0.5 = 0.375 and not the sprite's right edge at
        // 0.75.
        float fx = (p.x - c.rect.x) / c.rect.width, fy = (p.y - c.rect.y) / c.rect.height;
        EXPECT_NEAR(p.u, s.u0 + fx * (s.u1 - s.u0), 1e-4f);
        EXPECT_NEAR(p.v, s.v0 + fy * (s.v1 - s.v0), 1e-4f);
    }
}

const engine::UiRect kWide{0, 0, 200, 100};
const engine::UiRect kSquare{0, 0, 100, 100};

// The cases flip origin and direction so that shown and hidden points trade places. In the last
// one the fill is almost complete, so its hidden point lies outside the rectangle and shows that
// the sweep does not spill over the edge.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{FillMethod::Horizontal, 0, true, 0.25f, kWide, {10, 50}, {100, 50}},
        FillCase{FillMethod::Horizontal, 1, true, 0.25f, kWide, {190, 50}, {100, 50}},
        FillCase{FillMethod::Vertical, 0, true, 0.6f, kWide, {100, 10}, {100, 90}},
        FillCase{FillMethod::Vertical, 1, true, 0.6f, kWide, {100, 90}, {100, 10}},
        // From the top, clockwise: a quarter is the top-right quarter.
        FillCase{FillMethod::Radial360, 2, true, 0.25f, kSquare, {75, 75}, {25, 75}},
        FillCase{FillMethod::Radial360, 2, false, 0.25f, kSquare, {25, 75}, {75, 75}},
        // From the bottom, clockwise: half is the left half.
        FillCase{FillMethod::Radial360, 0, true, 0.5f, kSquare, {20, 50}, {80, 50}},
        FillCase{FillMethod::Radial360, 1, true, 0.75f, kWide, {100, 10}, {150, 60}},
        FillCase{FillMethod::Radial360, 3, true, 0.1f, kWide, {10, 55}, {10, 40}, false},
        FillCase{FillMethod::Radial360, 2, true, 0.999f, kSquare, {20, 20}, {-5, 50}, false}));

TEST(UiGeometry, EmptyFillsAndClearColoursDrawNothing) {
    render::SpriteInfo s = Sprite(8, 8);
    render::ImageShape img;
    img.rect = {0, 0, 10, 10};
    img.sprite = &s;
    img.fillMethod = FillMethod::Radial360;
    img.fillAmount = 0;
    EXPECT_TRUE(Build(img).empty());
    // Each step restores the value changed before it, so the empty result has a single cause: no
    // fill, then zero alpha, then zero width.
    img.fillAmount = 1;
    img.color.a = 0;
    EXPECT_TRUE(Build(img).empty());
    img.color.a = 1;
    img.rect.width = 0;
    EXPECT_TRUE(Build(img).empty());
}

TEST(UiGeometry, PreserveAspectCentresTheSpriteInsideTheRect) {
    render::SpriteInfo s = Sprite(64, 32);
    render::ImageShape img;
    img.rect = {0, 0, 100, 100};
    img.sprite = &s;
    img.preserveAspect = true;
    auto v = Build(img);
    // The 64 x 32 sprite is limited by width: 100 / 64 = 1.5625 makes it 50 high. The 50 units
    // left over are split evenly, which puts its edges at y = 25 and 75.
    EXPECT_NEAR(Area(v), 100.f * 50.f, 0.1f);
    for (const auto& c : v) EXPECT_TRUE(c.y == 25.f || c.y == 75.f);
}

TEST(UiGeometry, GlyphsBecomeTextTrianglesInOneColour) {
    std::vector<render::UiVertex> out;
    // The glyph spans 0 to 10 by 0 to 20, hence the area of 200, and its last four numbers are
    // texture points.
    render::AppendGlyphs(out, engine::Mat4(1), {{0, 0, 10, 20, 0, 0, 0.5f, 0.5f}}, {0, 1, 0, 1});
    ASSERT_EQ(out.size(), 6u);
    EXPECT_NEAR(Area(out), 200.f, 1e-3f);
    for (const auto& v : out) {
        EXPECT_EQ(v.mode, render::kTextMode);
        EXPECT_EQ(v.g, 255);
    }
}

}  // namespace
