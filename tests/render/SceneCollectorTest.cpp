/*
 * Checks how the collector turns a world's objects into the lists a frame is drawn from: shapes,
 * shadows, world canvases, loose graphics and the light. Tests build scenes from JSON, call
 * Collect and read the list, which each call fills anew. The collector remembers what it learnt of
 * an object between calls, helped by a slot number stored on the object, so many tests change a
 * scene and make sure nothing stale is listed. The strictest one compares each result with that of
 * a new collector. The last test covers the thinning of stacked shadows, which needs no world.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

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
    // One collector serves the whole test, so what it remembers from one Collect is carried into
    // the next.
    render::SceneCollector collector;
    render::SceneDrawList list;

    engine::GameObject* Build(const char* text) { return world.InstantiateJson(json::parse(text)); }
    void Collect() { collector.Collect(world, list); }
};

TEST_F(CollectorTest, ListsActiveShapesWithOffsetAndSizeFoldedIn) {
    Build(R"({"name": "a", "position": [1, 2, 3], "layer": "Chicken", "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "offset": [0, 1, 0], "size": [2, 2, 2],
         "color": [1, 0, 0, 1], "emission": 0.5}]})");
    // Three shapes that must not be listed: one on an inactive object, one on an active child
    // beneath it and, below, a disabled one on an active object.
    Build(R"({"name": "off", "active": false, "components": [{"type": "MeshRenderer"}],
        "children": [{"name": "child", "components": [{"type": "MeshRenderer"}]}]})");
    Build(R"({"name": "disabled", "components": [{"type": "MeshRenderer", "enabled": false}]})");
    Collect();
    ASSERT_EQ(list.meshes.size(), 1u);
    const auto& m = list.meshes[0];
    EXPECT_EQ(m.mesh, engine::PrimitiveMesh::Sphere);
    // Height 2 from the object plus 1 from the offset gives 3; the doubled size shows as the
    // length of the first column.
    EXPECT_EQ(Vec3(m.model[3]), Vec3(1, 3, 3));
    EXPECT_FLOAT_EQ(glm::length(Vec3(m.model[0])), 2.f);
    EXPECT_EQ(m.color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(m.emission, 0.5f);
    EXPECT_EQ(m.layer, world.layers().NameToLayer("Chicken"));
    EXPECT_FALSE(m.transparent);
}

// The animator's pose moves what is drawn, never the scene itself; the shadow stays put.
TEST_F(CollectorTest, PosesShapesAtDrawTimeWithoutTouchingTheScene) {
    // The shadow is a sibling of the posed object rather than a child, so the animator's pose does
    // not reach it.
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
    // rest keeps the placement without the pose: the body's own height of 0.5.
    EXPECT_FLOAT_EQ(list.meshes[0].rest[3].y, 0.5f);
    EXPECT_EQ(body->transform().localPosition(), before);
    EXPECT_EQ(pose->transform().localScale(), scaleBefore);
    EXPECT_EQ(list.shadows[0].model, engine::Mat4(1));
    EXPECT_FLOAT_EQ(list.shadows[0].color.a, 0.3f);
}

TEST_F(CollectorTest, LeavesScreenOverlaysToTheInterfaceAndListsWorldCanvases) {
    // A canvas with no renderMode is a screen overlay, so the shape beneath it is not listed with
    // the scene's meshes.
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
    // 0.04 of width plus 0.02 of shift gives 0.06, found on the child although the outline sits on
    // its parent.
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
    // Turned 90 degrees about x, the light must point straight down.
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
    // Two shapes collected twice name the missing material, four chances to log it, and one line
    // is expected.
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
    // Collecting the bare object first lets the collector remember that it has nothing to draw,
    // which the shape added next must overturn.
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
    // Collecting again under the same name must add no third line.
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

// Bit for bit: the kept placements must be the very products a fresh walk computes.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==, since 0 and -0 count as different. It needs types without padding bytes,
    // whose contents would be compared too; here it gets matrices.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Items are compared by index, so the order of the lists must match as well as their contents. The
// sizes are asserted first to keep the indexing in range; a failed ASSERT leaves only this
// function, and the caller goes on.
void ExpectSameLists(const render::SceneDrawList& kept, const render::SceneDrawList& fresh) {
    ASSERT_EQ(kept.meshes.size(), fresh.meshes.size());
    for (size_t i = 0; i < kept.meshes.size(); ++i) {
        const auto &a = kept.meshes[i], &b = fresh.meshes[i];
        EXPECT_EQ(a.mesh, b.mesh) << "mesh " << i;
        EXPECT_TRUE(SameBits(a.model, b.model)) << "mesh " << i;
        EXPECT_TRUE(SameBits(a.rest, b.rest)) << "mesh " << i;
        EXPECT_EQ(a.color, b.color) << "mesh " << i;
        EXPECT_EQ(a.outlineWidth, b.outlineWidth) << "mesh " << i;
        EXPECT_EQ(a.layer, b.layer) << "mesh " << i;
    }
    ASSERT_EQ(kept.shadows.size(), fresh.shadows.size());
    for (size_t i = 0; i < kept.shadows.size(); ++i)
        EXPECT_TRUE(SameBits(kept.shadows[i].model, fresh.shadows[i].model)) << "shadow " << i;
    ASSERT_EQ(kept.worldCanvases.size(), fresh.worldCanvases.size());
    for (size_t i = 0; i < kept.worldCanvases.size(); ++i)
        EXPECT_TRUE(
            SameBits(kept.worldCanvases[i].parentWorld, fresh.worldCanvases[i].parentWorld));
}

// Notes each object of a subtree with its current slot, parents before children, so the slots can
// be written back later. A null object ends that branch.
void SaveSlots(engine::GameObject* object,
               std::vector<std::pair<engine::GameObject*, uint32_t>>& out) {
    if (!object) return;
    out.push_back({object, object->cacheSlot()});
    for (engine::GameObject* child : object->children()) SaveSlots(child, out);
}

// The collector keeps components, placements and poses between frames; after each change to
// the scene its list must be exactly what a collector that never saw the scene before lists.
TEST_F(CollectorTest, KeptPlacementsAndPartsMatchAFreshWalkAfterEveryChange) {
    // The scene mixes what the collector has to keep: a posed subtree, a shadow beside it, a bare
    // object that will receive a shape, and a world canvas.
    auto* hen = Build(R"({"name": "hen", "position": [1, 0, 2], "children": [
        {"name": "pose", "components": [{"type": "Animator", "states": [
            {"name": "walk", "length": 1, "loop": true, "pose": "bob"}]}],
         "children": [
            {"name": "body", "position": [0, 0.5, 0], "components": [
                {"type": "MeshRenderer", "mesh": "sphere", "offset": [0, 0.1, 0]}]},
            {"name": "head", "position": [0, 1, 0.3], "rotation": [0, 30, 0],
             "components": [{"type": "MeshRenderer"}]}]},
        {"name": "shadow", "components": [{"type": "MeshRenderer", "mesh": "quad"}]},
        {"name": "blob"},
        {"name": "Bar", "position": [0, 2, 0], "components": [
            {"type": "Canvas", "renderMode": "WorldSpace"}]}]})");
    // The scale of 2 makes re-parenting matter: head, moved here in place, changes its size as
    // well as its position.
    auto* coop = Build(R"({"name": "coop", "position": [5, 0, 0], "scale": [2, 2, 2],
        "components": [{"type": "MeshRenderer"}],
        "children": [{"name": "roof", "position": [0, 1, 0],
                      "components": [{"type": "MeshRenderer", "mesh": "cone"}]}]})");
    auto* pose = hen->Find("pose");
    auto* body = hen->Find("pose/body");
    auto* head = hen->Find("pose/head");
    auto* blob = hen->Find("blob");
    auto* roof = coop->Find("roof");
    auto* bodyShape = body->GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* blobShape = nullptr;

    // The steps build on each other and must stay in this order. blobShape is null until "shape
    // added" sets it, and the shadow can be found by its name only until it is renamed. coop is
    // moved while hidden, when nothing of it is listed, so the new placement must turn up once it
    // is shown again.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"root moved", [&] { hen->transform().SetLocalPosition(Vec3(2, 0, 3)); }},
        {"child moved", [&] { body->transform().SetLocalPosition(Vec3(0, 0.6f, 0)); }},
        {"posed parent scaled", [&] { pose->transform().SetLocalScale(Vec3(1.5f)); }},
        {"time passes", [&] { world.Frame(0.3f); }},
        {"re-parented in place", [&] { head->SetParent(coop, false); }},
        {"re-parented keeping the world placement", [&] { roof->SetParent(hen); }},
        {"hidden", [&] { coop->SetActive(false); }},
        {"moved while hidden", [&] { coop->transform().SetLocalPosition(Vec3(-4, 1, 0)); }},
        {"shown again", [&] { coop->SetActive(true); }},
        {"shape added", [&] { blobShape = blob->AddComponent<engine::MeshRenderer>(); }},
        {"shape disabled", [&] { blobShape->SetEnabled(false); }},
        {"shape enabled", [&] { blobShape->SetEnabled(true); }},
        {"shape moved within its object", [&] { bodyShape->SetOffset(Vec3(0, 0.3f, 0)); }},
        {"shape resized", [&] { bodyShape->SetSize(Vec3(0.5f)); }},
        {"shadow resized",
         [&] {
             hen->Find("shadow")->GetComponent<engine::MeshRenderer>()->SetSize(Vec3(2, 1, 1));
         }},
        {"named shadow", [&] { body->SetName("shadow"); }},
        {"named back", [&] { body->SetName("body"); }},
        {"shadow named otherwise", [&] { hen->Find("shadow")->SetName("patch"); }},
        {"outline added above", [&] { hen->AddComponent<engine::Outline>()->width = 0.1f; }},
        {"animator disabled", [&] { pose->GetComponent<engine::Animator>()->SetEnabled(false); }},
        {"shape destroyed",
         [&] {
             world.Destroy(blobShape);
             world.Frame(0);
         }},
        {"object destroyed",
         [&] {
             // head was moved under coop and roof out to hen, so coop goes with a different set of
             // children than it was built with. No later step touches coop or head.
             world.Destroy(coop);
             world.Frame(0);
         }},
        {"objects built",
         [&] {
             Build(R"({"name": "egg", "components": [{"type": "MeshRenderer"}]})");
             Build(R"({"name": "shadow", "position": [0, 0, 1]})");
         }},
    };
    for (const auto& [name, change] : changes) {
        // The same checks run for each step, and the trace tells which one failed.
        SCOPED_TRACE(name);
        change();
        Collect();
        // The fresh walk writes its own slots; put the kept walk's back, or it starts over.
        std::vector<std::pair<engine::GameObject*, uint32_t>> slots;
        // Taken after the kept collector has run and before the fresh one, so these are the kept
        // collector's own slots.
        for (engine::GameObject* root : world.Roots()) SaveSlots(root, slots);
        render::SceneCollector fresh;
        render::SceneDrawList freshList;
        fresh.Collect(world, freshList);
        for (auto [object, slot] : slots) object->SetCacheSlot(slot);
        ExpectSameLists(list, freshList);
    }
}

// The first few parts of an object are kept apart from the rest; those past them count the same.
TEST_F(CollectorTest, PartsPastTheFirstFewAreReadToo) {
    auto* o = Build(R"({"name": "o"})");
    // Four outlines, then the shape, then a fifth outline: six components, with the shape and the
    // last outline at the far end.
    for (float width : {0.1f, 0.2f, 0.3f, 0.4f}) o->AddComponent<engine::Outline>()->width = width;
    auto* shape = o->AddComponent<engine::MeshRenderer>();
    auto* last = o->AddComponent<engine::Outline>();
    last->width = 0.5f;
    Collect();
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_FLOAT_EQ(list.meshes[0].outlineWidth, 0.5f) << "the last enabled outline";
    last->SetEnabled(false);
    Collect();
    ASSERT_EQ(list.meshes.size(), 1u);
    // Widths do not add up: with the fifth outline off, the fourth takes over.
    EXPECT_FLOAT_EQ(list.meshes[0].outlineWidth, 0.4f);
    shape->SetEnabled(false);
    Collect();
    EXPECT_TRUE(list.meshes.empty());
}

// An object destroyed leaves its address to the next one; what the collector knew of the first
// must not be taken for the second.
TEST_F(CollectorTest, AnObjectAtADestroyedObjectsAddressIsLearntAfresh) {
    auto* first =
        Build(R"({"name": "a", "components": [{"type": "MeshRenderer", "mesh": "sphere"}]})");
    Collect();
    // Kept only to compare with later addresses; the object it points to is destroyed in the first
    // round.
    const void* address = first;
    // Whether an address is reused is up to the allocator, so 50 rounds give it many chances.
    // Rounds alternate between the box b and the sphere a, beginning with b, so each object
    // differs from the one destroyed just before it.
    for (int i = 0; i < 50; ++i) {
        world.Destroy(first);
        world.Frame(0);
        first = Build(
            i % 2 ? R"({"name": "a", "components": [{"type": "MeshRenderer", "mesh": "sphere"}]})"
                  : R"({"name": "b", "position": [0, 3, 0],
                                  "components": [{"type": "Outline"}, {"type": "MeshRenderer"}]})");
        Collect();
        SCOPED_TRACE(first == address ? "address reused" : "new address");
        ASSERT_EQ(list.meshes.size(), 1u);
        // In even rounds the JSON names no mesh, so the shape is a box; a sphere there would be
        // the previous object's.
        EXPECT_EQ(list.meshes[0].mesh,
                  i % 2 ? engine::PrimitiveMesh::Sphere : engine::PrimitiveMesh::Box);
        EXPECT_EQ(list.meshes[0].model[3].y, i % 2 ? 0.f : 3.f);
        EXPECT_EQ(list.meshes[0].outlineWidth > 0, i % 2 == 0);
    }
}

// The slot an object carries is only a hint: another reader may have written its own index
// there, and two worlds built alike number their objects and components alike.
TEST_F(CollectorTest, AnotherObjectsSlotIsNotTakenForOwn) {
    auto* a = Build(R"({"name": "a", "components": [{"type": "MeshRenderer", "mesh": "sphere"}]})");
    Collect();
    engine::World other{engine::WorldOptions::Quiet(HATCHERY_TEST_ASSET_DIR)};
    auto* b = other.InstantiateJson(
        json::parse(R"({"name": "b", "components": [{"type": "MeshRenderer"}]})"));
    // Equal stamps mean the stamp alone cannot tell the two objects apart; were they different,
    // the test would pass without proving anything.
    ASSERT_EQ(b->componentsStamp(), a->componentsStamp()) << "the case this test is about";
    // The first slot is the one that belongs to a, the second an arbitrary number. Either way b
    // must come out as a box, not as the sphere of a.
    for (uint32_t slot : {a->cacheSlot(), 12345u}) {
        b->SetCacheSlot(slot);
        collector.Collect(other, list);
        ASSERT_EQ(list.meshes.size(), 1u);
        EXPECT_EQ(list.meshes[0].mesh, engine::PrimitiveMesh::Box);
    }
    // Serving another world in between must not have spoiled what the collector lists for the
    // first.
    Collect();
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].mesh, engine::PrimitiveMesh::Sphere);
}

TEST_F(CollectorTest, ModelsInInterfaceElementsAreCollectedOnTheirOwn) {
    auto* ui = Build(R"({"name": "Overlay", "components": [{"type": "Canvas"}], "children": [
        {"name": "model", "position": [0, 0, 0], "children": [
            {"name": "body", "position": [0, 2, 0], "components": [{"type": "MeshRenderer"}]},
            {"name": "shadow", "components": [{"type": "MeshRenderer", "mesh": "plane"}]}]}]})");
    std::vector<render::MeshItem> items;
    // The host matrix goes in front of the model's own placement: 200 + 2 gives a height of 202.
    engine::Mat4 host = glm::translate(engine::Mat4(1), Vec3(100, 200, 0));
    collector.CollectModel(world, *ui->Find("model"), host, items);
    ASSERT_EQ(items.size(), 1u);  // no shadow in an interface element
    EXPECT_EQ(Vec3(items[0].model[3]), Vec3(100, 202, 0));
}

}  // namespace

namespace {

render::ShadowItem ShadowAt(float x, float z, float size) {
    render::ShadowItem s;
    // The scale is applied first, so it does not stretch the position. Only x and z follow size;
    // the height stays at 0.005.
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
    // 62 go in and 3 come out: the first of the pile, the egg 0.15 to the side although that is
    // less than its size of 0.24, and the hen's larger shadow on the same spot. The output points
    // at the original items and keeps their order.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], &items[0]);
    EXPECT_EQ(out[1], &items[60]);
    EXPECT_EQ(out[2], &items[61]);
}

}  // namespace
