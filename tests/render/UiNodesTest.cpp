/*
 * Checks the per-object record that UI drawing reads instead of searching an object's components
 * each time. The tests build objects from JSON, look them up with UiNodes::Of, then change the
 * object, its parent or the set of objects drawn and look again. The record must follow each
 * change, and records no longer asked for must go.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/motion/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "render/UiNodes.h"

namespace {

using nlohmann::json;

class UiNodesTest : public ::testing::Test {
  protected:
    engine::World world{engine::WorldOptions::Quiet(HATCHERY_TEST_ASSET_DIR)};
    render::UiNodes nodes;

    engine::GameObject* Build(const char* text) { return world.InstantiateJson(json::parse(text)); }
};

TEST_F(UiNodesTest, SortsAnElementsComponentsByTheirPartInDrawing) {
    auto* o = Build(R"({"name": "panel", "components": [
        {"type": "Image"}, {"type": "CanvasGroup"}, {"type": "Text", "text": "hi"},
        {"type": "RectMask"}, {"type": "Canvas"}]})");
    const render::UiNode& n = nodes.Of(*o);
    // Expected values come from GetComponent on the same object, so the record must point at the
    // live components and not at copies.
    EXPECT_EQ(n.rect, o->GetComponent<engine::RectTransform>());
    EXPECT_EQ(n.canvas, o->GetComponent<engine::Canvas>());
    EXPECT_EQ(n.animator, nullptr);
    EXPECT_TRUE(n.hasGroup);
    EXPECT_TRUE(n.hasMask);
    ASSERT_EQ(n.graphics.size(), 2u);
    EXPECT_EQ(n.graphics[0].image, o->GetComponent<engine::Image>());
    EXPECT_EQ(n.graphics[0].text, nullptr);
    EXPECT_EQ(n.graphics[1].text, o->GetComponent<engine::Text>());
    // An entry carries its component twice, as the common graphic and under its own type; the
    // pointer of the other type stays null.
    EXPECT_EQ(n.graphics[1].graphic, n.graphics[1].text);

    const render::UiNode& plain = nodes.Of(*Build(R"({"name": "empty"})"));
    EXPECT_EQ(plain.rect, nullptr);
    EXPECT_FALSE(plain.hasGroup || plain.hasMask);
    EXPECT_TRUE(plain.graphics.empty());
}

TEST_F(UiNodesTest, FollowsComponentsAddedAndDestroyedAfterTheFirstLook) {
    auto* o = Build(R"({"name": "label", "components": [{"type": "Image"}]})");
    ASSERT_EQ(nodes.Of(*o).graphics.size(), 1u);

    auto* text = o->AddComponent<engine::Text>();
    auto* animator = o->AddComponent<engine::Animator>();
    // Looked up again after the additions; the new Text comes after the Image that was there
    // first.
    const render::UiNode& grown = nodes.Of(*o);
    ASSERT_EQ(grown.graphics.size(), 2u);
    EXPECT_EQ(grown.graphics[1].text, text);
    EXPECT_EQ(grown.animator, animator);

    world.Destroy(o->GetComponent<engine::Image>());
    world.Destroy(animator);
    // Runs one frame between Destroy and the next look.
    world.Frame(0);
    const render::UiNode& shrunk = nodes.Of(*o);
    ASSERT_EQ(shrunk.graphics.size(), 1u);
    EXPECT_EQ(shrunk.graphics[0].text, text);
    EXPECT_EQ(shrunk.animator, nullptr);
}

TEST_F(UiNodesTest, APlacementFollowsEveryChangeOfTheElementOrItsParent) {
    auto* o = Build(R"({"name": "tag"})");
    engine::Transform& t = o->transform();
    engine::Mat4 parent = glm::translate(engine::Mat4(1), engine::Vec3(1, 2, 3));
    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    // The steps add up: after the last one only the position is back at zero, while the turn, the
    // scale and the moved parent remain.
    const Step steps[] = {
        {"first", [] {}},
        {"nothing", [] {}},
        {"moved",
         [&] {
             t.SetLocalPosition({4, 5, 6});
         }},
        {"turned",
         [&] {
             t.SetLocalRotation(engine::AngleAxis(30.f, {0, 0, 1}));
         }},
        {"scaled",
         [&] {
             t.SetLocalScale({2, 2, 1});
         }},
        {"parent moved", [&] { parent = glm::translate(parent, engine::Vec3(0, 1, 0)); }},
        {"back where it was",
         [&] {
             t.SetLocalPosition({0, 0, 0});
         }},
    };
    // Looked up once and kept through all steps, so PlacedWorld itself has to notice what changed.
    render::UiNode& node = nodes.Of(*o);
    for (const Step& s : steps) {
        s.apply();
        EXPECT_EQ(render::PlacedWorld(node, t, parent), parent * t.LocalMatrix()) << s.change;
    }
}

TEST_F(UiNodesTest, ForgetsObjectsNoLongerDrawn) {
    auto* kept = Build(R"({"name": "kept"})");
    // This object is never destroyed, only not asked for again, so its record has to go by disuse
    // alone.
    nodes.Of(*Build(R"({"name": "gone"})"));
    for (int frame = 0; frame < 400; ++frame) {
        nodes.Of(*kept);
        nodes.EndFrame();
    }
    EXPECT_EQ(nodes.size(), 1u);
}

}  // namespace
