/*
 * Checks that the UI graphic cache gives, byte for byte, the vertices that building without it
 * would give. The tests draw images or labels through the cache one frame at a time and change the
 * inputs in between. The result is held against AppendImage or AppendGlyphs called directly, or
 * against an earlier frame. The cache lives as long as its test, so what it kept from one frame is
 * there to go wrong in the next. The label tests also count the layouts it made or still holds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "RenderTestSupport.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "render/SpriteAtlas.h"
#include "render/UiGraphicCache.h"
#include "render/Utf8.h"

namespace {

using engine::Mat4;
using engine::Vec3;
using render::UiVertex;

// Compares raw bytes, so even a last-bit difference in a float fails. The sizes are compared
// first, which keeps memcmp inside both buffers, and empty lists skip it because data() may then
// be null.
bool Same(const std::vector<UiVertex>& a, const std::vector<UiVertex>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(UiVertex)) == 0);
}

// The members are built in the order they are declared: the cache takes the atlas, so sprites has
// to stand before it. SetUp fills the atlas only afterwards, but before a test draws anything.
class UiGraphicCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        render::SpriteRecipe disc;
        std::string error;
        ASSERT_TRUE(render::ParseSpriteRecipe(
            nlohmann::json::parse(R"({"size": [32, 32], "layers": [{"shape": "circle"}]})"), disc,
            error))
            << error;
        // Added under a path, while the image test asks for it by its last part, "dot".
        sprites.Add("UI/dot", disc);
        ASSERT_TRUE(sprites.Build());
        owner = world.CreateObject("bar")->AddComponent<engine::Image>();
    }

    // What the cache gives for one frame.
    std::vector<UiVertex> Frame(const std::function<void(std::vector<UiVertex>&)>& draw) {
        std::vector<UiVertex> out;
        draw(out);
        // Closes the frame after the drawing. Each call of Frame therefore counts as one frame for
        // the cache, which is what the test of forgetting relies on.
        cache.EndFrame();
        return out;
    }

    engine::World world{engine::WorldOptions::Quiet(HATCHERY_TEST_ASSET_DIR)};
    render::SpriteAtlas sprites;
    render::UiGraphicCache cache{sprites, rendertest::GameFont()};
    engine::Image* owner = nullptr;
};

struct ImageFrame {
    const char* change;
    std::string sprite;
    render::ImageShape shape;
    Mat4 toWorld;
};

TEST_F(UiGraphicCacheTest, AnImageThatChangesGivesWhatAFreshBuildGives) {
    render::ImageShape base;
    base.rect = {-40, -10, 80, 20};
    base.color = {1, 0.5f, 0.25f, 1};
    base.fillMethod = engine::FillMethod::Horizontal;
    base.fillAmount = 0.5f;
    const Mat4 here = glm::translate(Mat4(1), Vec3(3, 4, 5));
    // Edits a copy of base, so changes do not add up from frame to frame: "resized" has the full
    // alpha of base again, not the 0.5 of "recoloured".
    auto with = [&](auto edit) {
        render::ImageShape s = base;
        edit(s);
        return s;
    };
    // Each frame changes one input from the one before; the second one changes nothing.
    const ImageFrame frames[] = {
        {"first", "dot", base, here},
        {"nothing", "dot", base, here},
        {"moved", "dot", base, glm::translate(here, Vec3(0.5f, 0, 0))},
        {"refilled", "dot", with([](auto& s) { s.fillAmount = 0.75f; }), here},
        {"emptied", "dot", with([](auto& s) { s.fillAmount = 0; }), here},
        {"moved while empty", "dot", with([](auto& s) { s.fillAmount = 0; }), Mat4(1)},
        {"filled again", "dot", base, Mat4(1)},
        {"recoloured", "dot", with([](auto& s) { s.color.a = 0.5f; }), Mat4(1)},
        {"resized", "dot", with([](auto& s) { s.rect.width = 60; }), Mat4(1)},
        {"new sprite", "", base, Mat4(1)},
        {"missing sprite", "nowhere", base, Mat4(1)},
    };
    for (const ImageFrame& f : frames) {
        // The cache is given a sprite's name and finds the sprite itself; AppendImage needs the
        // pointer already set. The names are resolved here by the rules the cache must follow: no
        // name means the white sprite, an unknown one the rounded sprite.
        render::ImageShape fresh = f.shape;
        fresh.sprite = f.sprite.empty()        ? &sprites.white()
                       : f.sprite == "nowhere" ? &sprites.rounded()
                                               : sprites.Find(f.sprite);
        // A missing sprite must also be drawn sliced, whatever type the shape asks for.
        if (fresh.sprite == &sprites.rounded()) fresh.type = engine::ImageType::Sliced;
        std::vector<UiVertex> expected;
        render::AppendImage(expected, f.toWorld, fresh);
        // The owner is the same in every frame, so the cache meets it again with the state of the
        // frame before.
        auto got =
            Frame([&](auto& out) { cache.AddImage(*owner, f.sprite, f.shape, f.toWorld, out); });
        EXPECT_TRUE(Same(got, expected)) << f.change;
    }
}

TEST_F(UiGraphicCacheTest, LabelsShareLayoutsAndFollowTheirTextPlaceAndColour) {
    if (!rendertest::FontsPresent()) GTEST_SKIP() << "no fonts";
    auto* other = world.CreateObject("other")->AddComponent<engine::Text>();
    auto* label = world.CreateObject("label")->AddComponent<engine::Text>();
    render::TextStyle style;
    const engine::UiRect box{-50, -20, 100, 40};
    const engine::Color ink{0, 0, 0, 1};
    // Lays out and places the text without the cache. It holds style by reference, so a later
    // change of style changes the expected vertices too.
    auto fresh = [&](const std::string& text, const Mat4& m, const engine::Color& c) {
        render::TextLayoutResult layout;
        render::LayoutTextToFit(rendertest::GameFont(), render::DecodeUtf8(text), style, box,
                                layout);
        std::vector<UiVertex> v;
        render::AppendGlyphs(v, m, layout.quads, c);
        return v;
    };
    const Mat4 moved = glm::translate(Mat4(1), Vec3(10, 0, 0));

    auto both = Frame([&](auto& out) {
        cache.AddText(*label, "12", style, box, Mat4(1), ink, out);
        cache.AddText(*other, "12", style, box, moved, ink, out);
    });
    EXPECT_EQ(cache.layoutsMade(), 1) << "one layout for the same text in the same box";
    // Vertices are appended in the order of the calls, so those of label come before those of
    // other.
    auto expected = fresh("12", Mat4(1), ink);
    auto second = fresh("12", moved, ink);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_TRUE(Same(both, expected));

    EXPECT_TRUE(
        Same(Frame([&](auto& out) { cache.AddText(*label, "13", style, box, Mat4(1), ink, out); }),
             fresh("13", Mat4(1), ink)));
    EXPECT_TRUE(
        Same(Frame([&](auto& out) { cache.AddText(*label, "13", style, box, moved, ink, out); }),
             fresh("13", moved, ink)));
    const engine::Color faded{0, 0, 0, 0.5f};
    EXPECT_TRUE(
        Same(Frame([&](auto& out) { cache.AddText(*label, "12", style, box, moved, faded, out); }),
             fresh("12", moved, faded)));
    // Covers the three frames above: "13" needed a second layout, while moving it and going back
    // to "12" in another colour needed none. Place and colour are thus no part of what identifies
    // a layout.
    EXPECT_EQ(cache.layoutsMade(), 2) << "12 was still known";

    // The style does identify a layout: the same text in the same box, now bold, makes the third.
    style.bold = true;
    EXPECT_TRUE(
        Same(Frame([&](auto& out) { cache.AddText(*label, "12", style, box, moved, faded, out); }),
             fresh("12", moved, faded)));
    EXPECT_EQ(cache.layoutsMade(), 3);
}

TEST_F(UiGraphicCacheTest, WhatIsNotDrawnForAWhileIsForgottenAndMadeAgainWhenNeeded) {
    if (!rendertest::FontsPresent()) GTEST_SKIP() << "no fonts";
    auto* label = world.CreateObject("label")->AddComponent<engine::Text>();
    auto* keeper = world.CreateObject("keeper")->AddComponent<engine::Text>();
    render::TextStyle style;
    const engine::UiRect box{-50, -20, 100, 40};
    const engine::Color ink{0, 0, 0, 1};
    auto first =
        Frame([&](auto& out) { cache.AddText(*label, "7", style, box, Mat4(1), ink, out); });
    // The label is left out for 400 frames, which has to be longer than the cache keeps unused
    // entries. The keeper is drawn in each of them and so must survive.
    for (int i = 0; i < 400; ++i)
        Frame([&](auto& out) { cache.AddText(*keeper, "8", style, box, Mat4(1), ink, out); });
    // Only the keeper and its layout of "8" remain.
    EXPECT_EQ(cache.graphics(), 1u);
    EXPECT_EQ(cache.layouts(), 1u);
    // Other layouts made meanwhile may sit where the dropped one was.
    for (const char* text : {"a", "b", "c", "d"})
        Frame([&](auto& out) { cache.AddText(*keeper, text, style, box, Mat4(1), ink, out); });
    // A label entry that still trusted the address of its old layout could show the glyphs of
    // another text here.
    auto again =
        Frame([&](auto& out) { cache.AddText(*label, "7", style, box, Mat4(1), ink, out); });
    EXPECT_TRUE(Same(again, first));
}

}  // namespace
