#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/motion/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "render/SceneCollector.h"

namespace {

using engine::Vec3;
using nlohmann::json;

class CollectorTest : public ::testing::Test {
  protected:
    engine::World world{engine::WorldOptions::Quiet(HATCHERY_TEST_ASSET_DIR)};
    render::SceneCollector collector;
    render::SceneDrawList list;

    engine::GameObject* Build(const char* text) { return world.InstantiateJson(json::parse(text)); }
    void Collect() { collector.Collect(world, list); }
};

TEST_F(CollectorTest, ListsActiveShapesWithOffsetAndSizeFoldedIn) {
    Build(R"({"name": "a", "position": [1, 2, 3], "layer": "Chicken", "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "offset": [0, 1, 0], "size": [2, 2, 2],
         "color": [1, 0, 0, 1], "emission": 0.5}]})");
    Build(R"({"name": "off", "active": false, "components": [{"type": "MeshRenderer"}],
        "children": [{"name": "child", "components": [{"type": "MeshRenderer"}]}]})");
    Build(R"({"name": "disabled", "components": [{"type": "MeshRenderer", "enabled": false}]})");
    Collect();
    ASSERT_EQ(list.meshes.size(), 1u);
    const auto& m = list.meshes[0];
    EXPECT_EQ(m.mesh, engine::PrimitiveMesh::Sphere);
    EXPECT_EQ(Vec3(m.model[3]), Vec3(1, 3, 3));
    EXPECT_FLOAT_EQ(glm::length(Vec3(m.model[0])), 2.f);
    EXPECT_EQ(m.color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(m.emission, 0.5f);
    EXPECT_EQ(m.layer, world.layers().NameToLayer("Chicken"));
    EXPECT_FALSE(m.transparent);
}

// The animator's pose moves what is drawn, never the scene itself; the shadow stays put.
TEST_F(CollectorTest, PosesShapesAtDrawTimeWithoutTouchingTheScene) {
    auto* root = Build(R"({"name": "hen", "children": [
        {"name": "pose", "components": [{"type": "Animator",
            "states": [{"name": "chicken_birth", "length": 1, "pose": "squat"}]}],
         "children": [{"name": "body", "position": [0, 0.5, 0],
                       "components": [{"type": "MeshRenderer", "mesh": "sphere"}]}]},
        {"name": "shadow", "components": [{"type": "MeshRenderer", "mesh": "plane",
                                            "color": [0, 0, 0, 0.3], "unlit": true}]}]})");
    auto* pose = root->Find("pose");
    pose->GetComponent<engine::Animator>()->Play("chicken_birth", 0, 0.5f);
    auto* body = root->Find("pose/body");
    const Vec3 before = body->transform().localPosition();
    const Vec3 scaleBefore = pose->transform().localScale();
    Collect();
    ASSERT_EQ(list.meshes.size(), 1u);
    ASSERT_EQ(list.shadows.size(), 1u);
    // Squatting: the body is drawn lower than it stands.
    EXPECT_LT(list.meshes[0].model[3].y, 0.5f);
    EXPECT_FLOAT_EQ(list.meshes[0].rest[3].y, 0.5f);
    EXPECT_EQ(body->transform().localPosition(), before);
    EXPECT_EQ(pose->transform().localScale(), scaleBefore);
    EXPECT_EQ(list.shadows[0].model, engine::Mat4(1));
    EXPECT_FLOAT_EQ(list.shadows[0].color.a, 0.3f);
}

TEST_F(CollectorTest, LeavesScreenOverlaysToTheInterfaceAndListsWorldCanvases) {
    Build(R"({"name": "Overlay", "components": [{"type": "Canvas"}], "children": [
        {"name": "model", "components": [{"type": "MeshRenderer"}]}]})");
    Build(R"({"name": "Bar", "position": [5, 1, 0], "components": [
        {"type": "Canvas", "renderMode": "WorldSpace"}], "children": [
        {"name": "fill", "components": [{"type": "Image"}]}]})");
    Build(R"({"name": "Popup", "components": [{"type": "Text", "text": "+5"}]})");
    Collect();
    EXPECT_TRUE(list.meshes.empty());
    ASSERT_EQ(list.worldCanvases.size(), 1u);
    EXPECT_EQ(list.worldCanvases[0].canvas->gameObject()->name(), "Bar");
    // The image lies on the world canvas, so it is not loose; the text is.
    ASSERT_EQ(list.flatGraphics.size(), 1u);
    EXPECT_EQ(list.flatGraphics[0].object->name(), "Popup");
}

TEST_F(CollectorTest, OutlinesWidenByTheirShiftAndCoverTheChildren) {
    auto* root = Build(R"({"name": "picked", "components": [
        {"type": "Outline", "color": [0, 1, 1, 1], "width": 0.04, "dilationShift": 0.02}],
        "children": [{"name": "body", "components": [{"type": "MeshRenderer"}]}]})");
    (void)root;
    Build(R"({"name": "plain", "components": [{"type": "MeshRenderer"}]})");
    Collect();
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_NEAR(list.meshes[0].outlineWidth, 0.06f, 1e-6f);
    EXPECT_EQ(list.meshes[0].outlineColor, (engine::Color{0, 1, 1, 1}));
    EXPECT_EQ(list.meshes[1].outlineWidth, 0.f);
}

TEST_F(CollectorTest, TakesTheFirstLightAndTranslucentColours) {
    Build(R"({"name": "Sun", "rotation": [90, 0, 0], "components": [
        {"type": "Light", "intensity": 0.8, "ambient": [0.2, 0.3, 0.4, 1]}]})");
    Build(
        R"({"name": "glass", "components": [{"type": "MeshRenderer", "color": [1, 1, 1, 0.4]}]})");
    Collect();
    ASSERT_TRUE(list.hasLight);
    EXPECT_NEAR(glm::distance(list.light.direction, Vec3(0, -1, 0)), 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(list.light.intensity, 0.8f);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_TRUE(list.meshes[0].transparent);
}

TEST_F(CollectorTest, AMissingMaterialIsLoggedOnceAndKeepsTheShapesColour) {
    world.log().StartCapture();
    Build(
        R"({"name": "a", "components": [{"type": "MeshRenderer", "material": "nope", "color": [0, 1, 0, 1]}]})");
    Build(R"({"name": "b", "components": [{"type": "MeshRenderer", "material": "nope"}]})");
    Collect();
    Collect();
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].color, (engine::Color{0, 1, 0, 1}));
    int lines = 0;
    for (const auto& l : world.log().Captured())
        if (l.text.find("\"nope\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

// What the collector learnt of an object is kept between frames; every change to the object's
// components must still show in the next frame.
TEST_F(CollectorTest, ChangesToAnObjectsComponentsShowInTheNextFrame) {
    auto* o = Build(R"({"name": "o"})");
    Collect();
    EXPECT_TRUE(list.meshes.empty());

    auto* shape = o->AddComponent<engine::MeshRenderer>();
    Collect();
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].outlineWidth, 0.f);

    auto* outline = o->AddComponent<engine::Outline>();
    outline->width = 0.2f;
    Collect();
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_FLOAT_EQ(list.meshes[0].outlineWidth, 0.2f);

    shape->SetEnabled(false);
    Collect();
    EXPECT_TRUE(list.meshes.empty());
    shape->SetEnabled(true);

    world.log().StartCapture();
    shape->SetMaterial("first");
    Collect();
    shape->SetMaterial("second");
    Collect();
    Collect();
    int lines = 0;
    for (const auto& l : world.log().Captured())
        if (l.text.find("material") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 2) << "each new name looked up once";

    world.Destroy(shape);
    world.Frame(0);
    Collect();
    EXPECT_TRUE(list.meshes.empty());
}

TEST_F(CollectorTest, ModelsInInterfaceElementsAreCollectedOnTheirOwn) {
    auto* ui = Build(R"({"name": "Overlay", "components": [{"type": "Canvas"}], "children": [
        {"name": "model", "position": [0, 0, 0], "children": [
            {"name": "body", "position": [0, 2, 0], "components": [{"type": "MeshRenderer"}]},
            {"name": "shadow", "components": [{"type": "MeshRenderer", "mesh": "plane"}]}]}]})");
    std::vector<render::MeshItem> items;
    engine::Mat4 host = glm::translate(engine::Mat4(1), Vec3(100, 200, 0));
    collector.CollectModel(world, *ui->Find("model"), host, items);
    ASSERT_EQ(items.size(), 1u);  // no shadow in an interface element
    EXPECT_EQ(Vec3(items[0].model[3]), Vec3(100, 202, 0));
}

}  // namespace

namespace {

render::ShadowItem ShadowAt(float x, float z, float size) {
    render::ShadowItem s;
    s.model = glm::scale(glm::translate(engine::Mat4(1), Vec3(x, 0.005f, z)), Vec3(size, 1, size));
    return s;
}

// Sixty eggs laid on one spot must not stack sixty translucent blobs into a black hole.
TEST(DistinctShadows, DrawsAPileOnceAndKeepsNeighbours) {
    std::vector<render::ShadowItem> items;
    for (int i = 0; i < 60; ++i) items.push_back(ShadowAt(8.3f, -28.7f, 0.24f));
    items.push_back(ShadowAt(8.45f, -28.7f, 0.24f));  // an egg beside the pile
    items.push_back(ShadowAt(8.3f, -28.7f, 0.7f));    // the hen standing on it
    std::vector<const render::ShadowItem*> in, out;
    for (const auto& s : items) in.push_back(&s);
    render::DistinctShadows(in, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], &items[0]);
    EXPECT_EQ(out[1], &items[60]);
    EXPECT_EQ(out[2], &items[61]);
}

}  // namespace
