// The farm scene and the pooled templates hold every object, child path, layer and number that
// the farm's code looks up, and their geometry agrees with the farm's fixed numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/motion/Animator.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/GameTestWorld.h"
#include "game/effects/CameraMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/SceneMgr.h"
#include "game/launch/RegisterChickenComponents.h"
#include "game/launch/RegisterEffectsComponents.h"
#include "game/launch/RegisterTransportComponents.h"
#include "game/refdata/RefDataMgr.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// The farm's fixed numbers.
constexpr float kCoopMinX = 6.2f, kCoopMaxX = 12.6f, kCoopMinZ = -31.2f, kCoopMaxZ = -23.3f;
// These are literals kept by the test, so a change to the farm's own numbers has to be repeated
// here. The gate lies west of the coop, x = 4.5 against the edge at 6.2.
const Vec3 kGate{4.5f, 0, -26.7f};
// South of the coop: z = -32.8 against the coop's edge at -31.2.
const Vec3 kPackingSpot{11.76f, 0, -32.8f};
constexpr float kCarMinX = 16.7f, kCarMaxX = 30.f;
const Vec3 kCoinFlyPoint{15.f, 1.51f, -32.7f};
constexpr int kMaxBoxCount = 9;
constexpr float kTrashReachX = 1.0f, kTrashReachZ = 0.9f;
// Offset from the chicken's own position; the negative z puts the egg behind it.
const Vec3 kEggBonePos{0, 0.42f, -0.456f};
const Vec3 kRestSpot{8.6f, 0, -33.8f};      // minus the worker's Id along z
const Vec3 kWorkerStart{9.95f, 0, -32.7f};  // minus one along z per worker already standing
constexpr float kLayDisplayHeight = 1.0f;
constexpr float kMinWalk = 0.6f;

// Looks at the ground position alone and ignores height. The comparisons are strict, so a point
// exactly on the edge counts as outside.
bool InCoop(const Vec3& p) {
    return p.x > kCoopMinX && p.x < kCoopMaxX && p.z > kCoopMinZ && p.z < kCoopMaxZ;
}

// Where the object pool loads a template from: "Prefab/" + group + "/" + name.
std::string PoolAsset(const std::string& group, const std::string& name) {
    // An empty group leaves out its slash: ("", "EggBox") gives "Prefab/EggBox", while ("Chicken",
    // "Chicken01") gives "Prefab/Chicken/Chicken01".
    return "Prefab/" + (group.empty() ? name : group + "/" + name);
}

// Axis-aligned bounds that start inside out, so the first point added sets both corners. Until
// then min.x is above max.x, which is how empty() knows that nothing was added.
struct Box3 {
    Vec3 min{1e9f, 1e9f, 1e9f};
    Vec3 max{-1e9f, -1e9f, -1e9f};
    bool empty() const { return min.x > max.x; }
    void Add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const Box3& b) {
        // Without this, the inverted corners of an empty box would stretch the bounds to 1e9 in
        // each direction.
        if (b.empty()) return;
        Add(b.min);
        Add(b.max);
    }
    // Strict comparisons, so boxes that merely touch do not overlap. Seen from above, height plays
    // no part; use Overlaps where something may pass over or under.
    bool OverlapsXZ(const Box3& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.z < o.max.z && o.min.z < max.z;
    }
    bool Overlaps(const Box3& o) const {
        return OverlapsXZ(o) && min.y < o.max.y && o.min.y < max.y;
    }
};

// Visits o first and then its descendants, inactive ones included, so callers filter for
// themselves. The same callable is used throughout, which lets a lambda gather results by
// reference.
template <class F>
void Walk(GameObject* o, F&& f) {
    f(o);
    for (GameObject* c : o->children()) Walk(c, f);
}

// World bounds of the solid shapes drawn below o (a unit primitive scaled by each transform);
// blob shadows lie flat on the ground and are left out.
Box3 ShapeBounds(GameObject* o, bool activeOnly = true) {
    Box3 box;
    Walk(o, [&](GameObject* g) {
        auto* mr = g->GetComponent<engine::MeshRenderer>();
        // With activeOnly set, hidden parts are left out. Callers pass false to measure a look
        // that may be switched off, such as the closed state of a box.
        if (!mr || (activeOnly && !g->activeInHierarchy()) || g->name() == "shadow") return;
        // A Plane has no height and a Quad no depth, so that coordinate of their corners is set to
        // zero below; otherwise flat shapes would be measured half a unit thick to both sides.
        bool flatY = mr->mesh() == engine::PrimitiveMesh::Plane;
        bool flatZ = mr->mesh() == engine::PrimitiveMesh::Quad;
        engine::Mat4 m = g->transform().LocalToWorldMatrix();
        // The three bits of i choose the sign on each axis: i = 5 sets bits 0 and 2 and gives the
        // corner (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i) {
            Vec3 c((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            if (flatY) c.y = 0;
            if (flatZ) c.z = 0;
            // The fourth component of 1 applies the translation. A rotated shape is measured by
            // the upright box round its corners, which is larger than the shape, so clearance
            // checks err towards reporting an overlap.
            box.Add(Vec3(m * engine::Vec4(c, 1)));
        }
    });
    return box;
}

float HorizontalDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Every object below root: names unique among siblings (paths must be unambiguous) and every
// shape a primitive (an unknown mesh name would quietly become a missing mesh asset).
void ExpectWellFormed(GameObject* root) {
    Walk(root, [&](GameObject* g) {
        // A new set for each parent: the same name may appear under different parents, since the
        // paths then still differ.
        std::set<std::string> names;
        for (GameObject* c : g->children())
            EXPECT_TRUE(names.insert(c->name()).second)
                << "two children named " << c->name() << " under " << g->Path();
        if (auto* mr = g->GetComponent<engine::MeshRenderer>()) {
            EXPECT_NE(mr->mesh(), engine::PrimitiveMesh::Asset) << g->Path();
        }
    });
}

// Loads the shipped farm and templates into a test world. The component types are registered in
// the constructor, before a test instantiates an asset that uses them. LoadFarm, LoadTemplate, At
// and Get record a failure and return null instead of stopping the test, so callers assert on the
// result where they go on to use it.
class FarmAssets : public ::testing::Test {
  protected:
    FarmAssets() : w(nullptr, HATCHERY_TEST_ASSET_DIR) {
        // The design's screen size. Tests that depend on the screen's shape set their own before
        // loading the farm.
        w.world.SetScreenSize(750, 1334);
        RegisterEffectsComponents(w.world.registry());
        RegisterChickenComponents(w.world);
        RegisterTransportComponents(w.world);
    }

    GameObject* LoadFarm() {
        GameObject* farm = w.world.Instantiate("scene/Farm");
        EXPECT_NE(farm, nullptr);
        return farm;
    }

    // A template the pool hands out, checked to build without a complaint.
    GameObject* LoadTemplate(const std::string& group, const std::string& name) {
        // Messages already in the log are not this template's, so only growth from here on counts
        // against it.
        size_t before = w.world.log().Captured().size();
        GameObject* o = w.world.Instantiate(PoolAsset(group, name));
        EXPECT_NE(o, nullptr) << name;
        if (!o) return nullptr;
        EXPECT_EQ(w.world.log().Captured().size(), before) << name << " logged while building";
        ExpectWellFormed(o);
        return o;
    }

    // Find with a failure message that names the whole path. Execution continues after a miss, so
    // one run can report several missing paths.
    GameObject* At(GameObject* root, const std::string& path) {
        GameObject* o = root->Find(path);
        EXPECT_NE(o, nullptr) << "missing " << root->name() << "/" << path;
        return o;
    }
    template <class T>
    T* Get(GameObject* root, const std::string& path) {
        GameObject* o = At(root, path);
        // A missing object gives null here too, so it is reported twice: once by At for the path
        // and once below for the component.
        T* t = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(t, nullptr) << root->name() << "/" << path << " lacks its component";
        return t;
    }

    // Layer numbers are given out as names are first used, so ask by defining.
    int Layer(const char* name) { return w.world.layers().Define(name); }
    engine::Physics& physics() { return w.world.Service<engine::Physics>(); }

    testing::GameTestWorld w;
};

// --- the scene ----------------------------------------------------------------------------

TEST_F(FarmAssets, SceneBuildsWithoutComplaint) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->name(), "Farm");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(w.world.log().Captured().empty()) << w.world.log().Captured().front().text;
    ExpectWellFormed(farm);
}

// The managers are found in the farm, not made anew: an object without its component leaves
// the game without chickens or a truck.
TEST_F(FarmAssets, EachManagerObjectCarriesItsManager) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    EXPECT_NE((Get<ChickenMgr>(farm, "ChickenMgr")), nullptr);
    EXPECT_NE((Get<SceneMgr>(farm, "SceneMgr")), nullptr);
    EXPECT_NE((Get<CameraMgr>(farm, "CameraMgr")), nullptr);
}

TEST_F(FarmAssets, EveryPathTheManagersLookUpIsThere) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    GameObject* chickens = At(farm, "ChickenMgr");
    GameObject* scene = At(farm, "SceneMgr");
    GameObject* cameras = At(farm, "CameraMgr");
    ASSERT_TRUE(chickens && scene && cameras);

    // The minimum counts leave room for more spots or slots to be added to the scene without
    // touching this test.
    EXPECT_GE(At(chickens, "HousePos")->childCount(), 12);
    EXPECT_GE(At(chickens, "boxs")->childCount(), 1);
    EXPECT_GE(At(chickens, "EggBox/BoxOpen/Points")->childCount(), 1);
    At(chickens, "EggBox/BoxClose");
    Get<engine::Text>(chickens, "eggCashCountUI/Canvas/BG/Text");
    Get<engine::Text>(chickens, "eggCashCountUI/Canvas/BG/Text (1)");

    GameObject* slots = At(scene, "car/boxPoints");
    ASSERT_NE(slots, nullptr);
    EXPECT_GE(slots->childCount(), kMaxBoxCount);
    Get<engine::Image>(scene, "carFillUI/Canvas/fillBg/fill");
    auto* trash = Get<engine::Animator>(scene, "Trash");
    ASSERT_NE(trash, nullptr);
    // States are looked up by name, so renaming one in the asset fails here rather than when the
    // trash can is to appear.
    EXPECT_TRUE(trash->HasState("TrashAppear"));
    EXPECT_TRUE(trash->HasState("TrashDisappear"));
    EXPECT_TRUE(trash->keepStateOnDisable());
    Get<engine::ParticleEffect>(scene, "Trash/FX_Delect/getcash");
    for (const char* building :
         {"building/building02/farm-house", "building/FarmBuild/farmGround/fence-start",
          "building/building03/Windmill", "building/building01/House_5"}) {
        auto* outline = Get<engine::Outline>(scene, building);
        // Get has already reported a missing outline; this merely avoids using the null pointer.
        if (outline) {
            EXPECT_FALSE(outline->enabled()) << building << " starts highlighted";
        }
    }

    EXPECT_NE(cameras->GetComponent<CameraMgr>(), nullptr);
    Get<engine::Camera>(cameras, "FarmCamera");
    Get<engine::Camera>(cameras, "HatchCamera");

    // The texts over the farm are world-space labels.
    for (auto* c : {Get<engine::Canvas>(chickens, "eggCashCountUI/Canvas"),
                    Get<engine::Canvas>(scene, "carFillUI/Canvas")}) {
        if (c) {
            EXPECT_EQ(c->renderMode(), engine::RenderMode::WorldSpace);
        }
    }
}

TEST_F(FarmAssets, SpawnSpotsStandInsideTheCoopWithRoomForAChickenEach) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    // The largest collider of the twenty types sets the clearance, so a spot that passes suits
    // whichever type is placed there.
    float radius = 0;
    for (int t = 1; t <= 20; ++t) {
        char name[16];
        std::snprintf(name, sizeof name, "Chicken%02d", t);
        GameObject* c = w.world.Instantiate(PoolAsset("Chicken", name));
        ASSERT_NE(c, nullptr);
        radius = std::max(radius, c->GetComponent<engine::SphereCollider>()->radius());
        w.world.Destroy(c);
    }
    const auto& spots = farm->Find("ChickenMgr/HousePos")->children();
    // The room around a spot is its distance to the nearest coop edge: at x = 7 the west edge is
    // 0.8 away, so the largest radius must stay below 0.8.
    for (GameObject* a : spots) {
        Vec3 p = a->transform().position();
        EXPECT_TRUE(InCoop(p)) << a->name();
        EXPECT_FLOAT_EQ(p.y, 0) << a->name();
        // A chicken on the spot stays on the floor chickens may use.
        EXPECT_GT(std::min({p.x - kCoopMinX, kCoopMaxX - p.x, p.z - kCoopMinZ, kCoopMaxZ - p.z}),
                  radius)
            << a->name();
        // Chickens on neighbouring spots do not make each other's spot look taken.
        for (GameObject* b : spots)
            if (a != b) {
                // Two chickens of the largest radius plus a gap of 0.2: a radius of 0.3 asks for
                // more than 0.8 between spots.
                EXPECT_GT(HorizontalDistance(p, b->transform().position()), 2 * radius + 0.2f)
                    << a->name() << " and " << b->name();
            }
    }
}

TEST_F(FarmAssets, BoxesArePackedAtTheSpotAndWaitClearOfCoopAndTruck) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    GameObject* chickens = farm->Find("ChickenMgr");
    GameObject* openBox = chickens->Find("EggBox");
    // A worker standing on the packing spot reaches the open box.
    EXPECT_LT(HorizontalDistance(openBox->transform().position(), kPackingSpot), 1.0f);
    EXPECT_FALSE(InCoop(openBox->transform().position()));

    GameObject* car = farm->Find("SceneMgr/car");
    Vec3 away = car->transform().position();
    EXPECT_FLOAT_EQ(away.x, kCarMaxX) << "the truck starts away, its countdown running";
    // The truck is moved to its loading spot before it is measured, because the waiting boxes must
    // be clear of it there and not at its starting place.
    car->transform().SetPosition(Vec3(kCarMinX, away.y, away.z));
    Box3 truck = ShapeBounds(car);

    // The packed look of a box, measured on a box of its own.
    GameObject* sample = w.world.Instantiate(PoolAsset("", "EggBox"));
    ASSERT_NE(sample, nullptr);
    // Measured with hidden parts included, so the result does not depend on whether the box starts
    // open or closed.
    Box3 closed = ShapeBounds(sample->Find("BoxClose"), false);
    Vec3 half = (closed.max - closed.min) * 0.5f;

    const auto& spots = chickens->Find("boxs")->children();
    Box3 openBounds = ShapeBounds(openBox);
    for (GameObject* s : spots) {
        Vec3 p = s->transform().position();
        // The space a closed box takes when standing on the spot: half its width to both sides of
        // p, and from the ground up to its full height.
        Box3 footprint;
        footprint.Add(p - Vec3(half.x, 0, half.z));
        footprint.Add(p + Vec3(half.x, 2 * half.y, half.z));
        EXPECT_FALSE(InCoop(p)) << s->name();
        EXPECT_FALSE(footprint.OverlapsXZ(truck)) << s->name() << " under the truck";
        EXPECT_FALSE(footprint.OverlapsXZ(openBounds)) << s->name() << " on the open box";
        EXPECT_LT(HorizontalDistance(p, kPackingSpot), 4.f) << s->name() << " far from packing";
        for (GameObject* o : spots) {
            if (o == s) continue;
            Vec3 q = o->transform().position();
            // Boxes of equal size are clear of each other when their centres are a full width
            // apart along x or a full depth apart along z; one axis is enough. Boxes that just
            // touch pass.
            bool apart = std::abs(p.x - q.x) >= 2 * half.x || std::abs(p.z - q.z) >= 2 * half.z;
            EXPECT_TRUE(apart) << s->name() << " overlaps " << o->name();
        }
    }
}

TEST_F(FarmAssets, TheTruckCarriesNineBoxesAndStopsByThePile) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    GameObject* car = farm->Find("SceneMgr/car");
    // Moved before bed and slots are read, since both are compared in world coordinates, as is the
    // coin point further down.
    car->transform().SetPosition(Vec3(kCarMinX, 0, car->transform().position().z));
    GameObject* slots = car->Find("boxPoints");
    Box3 bed = ShapeBounds(car->Find("bed"));
    std::vector<Vec3> seen;
    for (GameObject* s : slots->children()) {
        // Slots are placeholder boxes shown one by one as boxes land.
        EXPECT_FALSE(ShapeBounds(s, false).empty()) << s->name() << " has no look";
        Vec3 p = s->transform().position();
        // The small tolerance lets a slot rest exactly on the bed's top despite rounding.
        EXPECT_GE(p.y, bed.max.y - 1e-3f) << s->name() << " sinks into the bed";
        EXPECT_TRUE(p.x >= bed.min.x && p.x <= bed.max.x && p.z >= bed.min.z && p.z <= bed.max.z)
            << s->name() << " is off the bed";
        // Distance in three dimensions, so slots may also be stacked above each other as long as
        // they are more than 0.3 apart.
        for (const Vec3& q : seen) EXPECT_GT(glm::distance(p, q), 0.3f) << s->name();
        seen.push_back(p);
    }
    // The coins of a sale fly up from the back of the truck.
    Box3 truck = ShapeBounds(car);
    // The truck leaves towards larger x, so its back is the side with the smallest x.
    EXPECT_LT(std::abs(kCoinFlyPoint.x - truck.min.x), 1.0f);
    EXPECT_LT(std::abs(kCoinFlyPoint.z - car->transform().position().z), 0.5f);
}

TEST_F(FarmAssets, TheTrashCanNeverSellsAChickenStandingInTheCoop) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    Vec3 bin = farm->Find("SceneMgr/Trash")->transform().position();
    // The bin's reach is a rectangle, 1.0 to both sides along x and 0.9 along z, and it meets the
    // coop only if the two overlap on both axes. A bin at x = 13.7 reaches down to 12.7, past the
    // coop's edge at 12.6, and is clear whatever its z.
    bool reachesIntoCoop = bin.x - kTrashReachX < kCoopMaxX && bin.x + kTrashReachX > kCoopMinX &&
                           bin.z - kTrashReachZ < kCoopMaxZ && bin.z + kTrashReachZ > kCoopMinZ;
    EXPECT_FALSE(reachesIntoCoop) << "bin at " << bin.x << ", " << bin.z;
}

TEST_F(FarmAssets, TheGateOpensTheFenceWhereHatchlingsRunIn) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    EXPECT_FALSE(InCoop(kGate));
    GameObject* fence = farm->Find("SceneMgr/building/FarmBuild/farmGround/fence-start");
    ASSERT_NE(fence, nullptr);
    // The outer bounds show that the fence encloses the coop, but they say nothing about gaps;
    // that is why the pieces are measured one by one below.
    Box3 all = ShapeBounds(fence);
    EXPECT_TRUE(all.min.x < kCoopMinX && all.max.x > kCoopMaxX && all.min.z < kCoopMinZ &&
                all.max.z > kCoopMaxZ)
        << "the fence does not go round the coop";
    Box3 path;  // the hatchling's way from the gate into the coop, chicken-wide and tall
    // The way in is 0.6 wide around the gate's z and runs from x = 4.5 to 6.7, half a unit past
    // the coop's edge, so a piece standing right on the edge is caught as well.
    path.Add(Vec3(kGate.x, 0, kGate.z - 0.3f));
    path.Add(Vec3(kCoopMinX + 0.5f, kLayDisplayHeight, kGate.z + 0.3f));
    Box3 floor;
    floor.Add(Vec3(kCoopMinX, 0, kCoopMinZ));
    floor.Add(Vec3(kCoopMaxX, 0, kCoopMaxZ));
    for (GameObject* piece : fence->children()) {
        Box3 b = ShapeBounds(piece);
        // Height counts here, so a beam above 1.0 may span the gate. The floor check on the next
        // line ignores height and allows nothing over the coop at all.
        EXPECT_FALSE(b.Overlaps(path)) << piece->name() << " blocks the gate";
        EXPECT_FALSE(b.OverlapsXZ(floor)) << piece->name() << " stands on the coop floor";
    }
}

// Solid shapes of the scene (everything drawn that is not flat on the ground), each with the
// path of its object.
std::vector<std::pair<std::string, Box3>> SolidShapes(GameObject* farm,
                                                      std::initializer_list<GameObject*> skip) {
    std::vector<std::pair<std::string, Box3>> out;
    std::set<GameObject*> skipped(skip.begin(), skip.end());
    // A std::function because the lambda has to call itself by name for the children.
    std::function<void(GameObject*)> visit = [&](GameObject* g) {
        // Returning here drops the whole subtree, so skipping the car also skips its bed and
        // slots.
        if (skipped.count(g) || !g->activeInHierarchy()) return;
        // Only objects without children are measured. ShapeBounds takes in everything below an
        // object, so a parent would otherwise report one box covering all its parts and the empty
        // space between them.
        if (g->GetComponent<engine::MeshRenderer>() && g->childCount() == 0) {
            Box3 b = ShapeBounds(g);
            // Anything up to 0.03 high counts as ground and may be walked or driven on.
            if (!b.empty() && b.max.y - b.min.y > 0.03f) out.emplace_back(g->Path(), b);
        }
        for (GameObject* c : g->children()) visit(c);
    };
    visit(farm);
    return out;
}

TEST_F(FarmAssets, NothingSolidStandsOnTheCoopFloor) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    Box3 floor;  // up to the height of a chicken with its laying bar
    floor.Add(Vec3(kCoopMinX, 0, kCoopMinZ));
    // Shapes that begin above 1.3 may hang over the floor, as this check takes height into
    // account.
    floor.Add(Vec3(kCoopMaxX, kLayDisplayHeight + 0.3f, kCoopMaxZ));
    for (const auto& [path, box] : SolidShapes(farm, {}))
        EXPECT_FALSE(box.Overlaps(floor)) << path << " stands where chickens walk";
}

TEST_F(FarmAssets, WorkersStartRestAndPackOnOpenGround) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    // Reads the worker table from the same assets, so a row added there gets its standing places
    // checked without a change here.
    RefDataMgr refs;
    refs.InitBasic(w.world.assets());
    ASSERT_GT(refs.Workers().Size(), 0u);
    std::vector<std::pair<std::string, Vec3>> spots = {{"packing spot", kPackingSpot}};
    int n = 0;
    for (const RefWorker& row : refs.Workers().Rows()) {
        // The rest place follows the row's Id and the start place its order in the table. A worker
        // with Id 2 rests at z = -33.8 - 2 = -35.8, and the third row starts at z = -32.7 - 2 =
        // -34.7.
        spots.emplace_back("rest " + row.Name, kRestSpot - Vec3(0, 0, static_cast<float>(row.Id)));
        spots.emplace_back("start " + row.Name, kWorkerStart - Vec3(0, 0, static_cast<float>(n++)));
    }
    for (const auto& [what, p] : spots) {
        EXPECT_FALSE(InCoop(p)) << what;
        // A body 0.4 wide and 1.3 tall, standing on the ground at p.
        Box3 body;  // a worker standing there
        body.Add(p - Vec3(0.2f, 0, 0.2f));
        body.Add(p + Vec3(0.2f, 1.3f, 0.2f));
        for (const auto& [path, box] : SolidShapes(farm, {}))
            EXPECT_FALSE(box.Overlaps(body)) << what << " is inside " << path;
    }
}

TEST_F(FarmAssets, TheTruckDrivesAClearRoad) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    GameObject* car = farm->Find("SceneMgr/car");
    Vec3 p = car->transform().position();
    // The union of the truck's bounds at both ends of its drive. It moves along x alone, so this
    // one box also covers the positions in between.
    Box3 sweep;
    for (float x : {kCarMinX, kCarMaxX}) {
        car->transform().SetPosition(Vec3(x, p.y, p.z));
        sweep.Add(ShapeBounds(car));
    }
    // The truck itself is left out, or it would be found standing in its own way.
    for (const auto& [path, box] : SolidShapes(farm, {car}))
        EXPECT_FALSE(box.Overlaps(sweep)) << path << " is in the truck's way";
}

struct ViewCase {
    int width, height;
};

// Runs the fixture's checks once per screen shape. The values are listed in
// INSTANTIATE_TEST_SUITE_P below.
class FarmView : public FarmAssets, public ::testing::WithParamInterface<ViewCase> {};

// What the player must see from the farm camera on every screen shape: the coop, the gate,
// the packing spot, the truck at its loading spot, the trash can and the value labels.
TEST_P(FarmView, TheFarmCameraSeesWhatThePlayerUses) {
    // Replaces the size set by the fixture, and comes before Init so that the manager fits the
    // camera to this screen.
    w.world.SetScreenSize(GetParam().width, GetParam().height);
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    GameObject* camObject = farm->Find("CameraMgr/FarmCamera");
    // Read before Init, so that it is the position stored in the scene that is compared with
    // LowPos.
    Vec3 authored = camObject->transform().position();
    EXPECT_LT(glm::distance(authored, CameraMgr::LowPos), 1e-3f) << "authored away from LowPos";
    CameraMgr::Instance().Init();
    engine::Camera* cam = CameraMgr::Instance().MainCamera();
    // Later projections go through cam, so the main camera must be the farm camera and not the
    // hatch camera.
    ASSERT_EQ(cam, camObject->GetComponent<engine::Camera>());

    const Vec3 truck{kCarMinX, 0.8f, -32.7f};
    std::vector<std::pair<const char*, Vec3>> points = {
        {"coop SW", {kCoopMinX, 0, kCoopMinZ}},
        {"coop SE", {kCoopMaxX, 0, kCoopMinZ}},
        {"coop NW", {kCoopMinX, 0, kCoopMaxZ}},
        {"coop NE", {kCoopMaxX, 0, kCoopMaxZ}},
        {"gate", kGate},
        {"packing spot", kPackingSpot},
        {"truck at the loading spot", truck},
        {"trash", farm->Find("SceneMgr/Trash")->transform().position()},
        {"box value", farm->Find("ChickenMgr/eggCashCountUI/Canvas")->transform().position()},
        {"truck countdown", farm->Find("SceneMgr/carFillUI/Canvas")->transform().position()},
    };
    for (GameObject* s : farm->Find("ChickenMgr/boxs")->children())
        points.emplace_back("box spot", s->transform().position());
    auto inView = [&](const Vec3& p) {
        // Viewport coordinates run from 0 to 1 across the picture, and z is the depth in front of
        // the camera. The depth is checked as well because a point behind the camera can also
        // project into that range. The margin keeps points 2% away from the screen's edge.
        Vec3 v = cam->WorldToViewportPoint(p);
        return v.z > 0 && v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f;
    };
    for (const auto& [what, p] : points) EXPECT_TRUE(inView(p)) << what << " low";

    // The overview above the upgrade panel shows the whole farm too.
    cam->transform().SetPosition(CameraMgr::HighPos);
    for (const auto& [what, p] : points) EXPECT_TRUE(inView(p)) << what << " high";
    // The hatching stage is elsewhere, and in play the truck drives out of the picture.
    EXPECT_FALSE(inView(farm->Find("HatchStage")->transform().position()));
    cam->transform().SetPosition(CameraMgr::LowPos);
    EXPECT_FALSE(inView(farm->Find("HatchStage")->transform().position()));
    // Checked at x = 28.5, a little short of the truck's far end at 30, so the truck is out of
    // sight before it stops.
    EXPECT_FALSE(inView(Vec3(kCarMaxX - 1.5f, 1, -32.7f)));
}

INSTANTIATE_TEST_SUITE_P(Screens, FarmView,
                         ::testing::Values(ViewCase{750, 1334}, ViewCase{450, 800},
                                           ViewCase{1080, 2400}, ViewCase{1536, 2048}),
                         [](const auto& info) {
                             // Names the cases by size, such as 750x1334. Test names may hold
                             // letters, digits and underscores, so the sizes are joined by an x.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(FarmAssets, TheHatchCameraLooksAtTheHatchingStage) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    auto* cam = farm->Find("CameraMgr/HatchCamera")->GetComponent<engine::Camera>();
    Vec3 nest = farm->Find("HatchStage/nest")->transform().position();
    Vec3 v = cam->WorldToViewportPoint(nest);
    EXPECT_GT(v.z, 0);
    // The nest must lie well inside the picture: in the middle 60% of its width and between 10%
    // and 80% of its height.
    EXPECT_TRUE(v.x > 0.2f && v.x < 0.8f && v.y > 0.1f && v.y < 0.8f) << v.x << ", " << v.y;
}

TEST_F(FarmAssets, TheFloorCatchesTheFingerAllOverThePlayArea) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    CameraMgr::Instance().Init();
    engine::Camera* cam = CameraMgr::Instance().MainCamera();
    ASSERT_NE(cam, nullptr);
    int floorLayer = Layer("Floor");
    ASSERT_GE(floorLayer, 0);
    // Layer masks carry one bit per layer, so layer 3 would give 1 << 3 = 8. The ray then passes
    // through chickens, eggs and buildings and reaches the floor.
    int floorMask = 1 << floorLayer;
    int floorColliders = 0;
    // A second floor collider could catch the ray at another height and shift the point under the
    // finger.
    for (engine::Collider* c : physics().colliders())
        if (c->gameObject()->layer() == floorLayer) ++floorColliders;
    EXPECT_EQ(floorColliders, 1) << "one floor under the farm";

    std::vector<Vec3> targets = {{9.4f, 0, -27.25f},
                                 kGate,
                                 kPackingSpot,
                                 farm->Find("SceneMgr/Trash")->transform().position(),
                                 {kCoopMinX, 0, kCoopMinZ},
                                 {kCoopMaxX, 0, kCoopMaxZ}};
    for (GameObject* s : farm->Find("ChickenMgr/HousePos")->children())
        targets.push_back(s->transform().position());
    for (const Vec3& t : targets) {
        // A round trip: the floor point is projected to the screen and the ray through that pixel
        // must come back to the same point, within 0.02, at height 0.
        Vec3 screen = cam->WorldToScreenPoint(Vec3(t.x, 0, t.z));
        engine::RaycastHit hit;
        ASSERT_TRUE(physics().Raycast(cam->ScreenPointToRay(Vec3(screen.x, screen.y, 0)), hit,
                                      1000.f, floorMask))
            << t.x << ", " << t.z;
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
        EXPECT_NEAR(hit.point.x, t.x, 0.02f);
        EXPECT_NEAR(hit.point.z, t.z, 0.02f);
    }
}

// The hatch camera keeps the design's width in view on any screen shape, from when it is
// first shown; the farm camera is fitted by its manager instead.
TEST_F(FarmAssets, TheHatchCameraIsFittedToTheScreenWhenItFirstShows) {
    struct Case {
        int width, height;
    };
    for (Case c : {Case{450, 800}, Case{360, 800}, Case{1024, 768}}) {
        // The size is set before the farm is loaded, so the camera sees it when it first becomes
        // active.
        w.world.SetScreenSize(c.width, c.height);
        GameObject* farm = LoadFarm();
        ASSERT_NE(farm, nullptr);
        GameObject* hatch = At(farm, "CameraMgr/HatchCamera");
        ASSERT_NE(hatch, nullptr);
        // Read while the camera has not been shown yet; fitting changes the height, and the
        // original is needed for the comparison.
        const float height = hatch->transform().localPosition().y;
        hatch->SetActive(true);
        w.Frames(1, 0.016f);
        // Design aspect over screen aspect, which scales both the field of view of 40 and the
        // height. At 360x800 it is 0.5622 / 0.45 = 1.249, about 49.98 degrees; the wide 1024x768
        // gives 0.4217, about 16.87 degrees.
        float ratio = (750.f / 1334.f) / (static_cast<float>(c.width) / c.height);
        EXPECT_NEAR(hatch->GetComponent<engine::Camera>()->fieldOfView(), 40 * ratio, 1e-3f)
            << c.width << "x" << c.height;
        EXPECT_NEAR(hatch->transform().localPosition().y, height * ratio, 1e-4f);
        // Destroying is deferred until the flush. Without it the next case would load its farm
        // beside this one.
        w.world.Destroy(farm);
        w.world.FlushDestroyed();
    }
}

TEST_F(FarmAssets, LabelsOverTheFarmFaceTheFarmCamera) {
    GameObject* farm = LoadFarm();
    ASSERT_NE(farm, nullptr);
    engine::Quat view = farm->Find("CameraMgr/FarmCamera")->transform().rotation();
    for (const char* path : {"ChickenMgr/eggCashCountUI/Canvas", "SceneMgr/carFillUI/Canvas"}) {
        engine::Quat q = farm->Find(path)->transform().rotation();
        // A quaternion and its negative describe the same rotation, hence the absolute value. The
        // limit of 0.9999 allows a turn of about 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(q, view)), 0.9999f) << path;
    }
}

// --- templates ----------------------------------------------------------------------------

TEST_F(FarmAssets, TwentyChickenTypesToldApartAndSizedForTheCoop) {
    std::set<std::string> looks;
    float lastSize = 0;
    GameObject* bar = LoadTemplate("UI", "layEggUI");
    ASSERT_NE(bar, nullptr);
    GameObject* barCanvas = bar->Find("Canvas");
    ASSERT_NE(barCanvas, nullptr);
    // The bar's drawing sits above its own origin, so the headroom over a chicken is the display
    // height plus this lift.
    const float barLift = barCanvas->transform().localPosition().y;
    int chickenLayer = Layer("Chicken");
    for (int t = 1; t <= 20; ++t) {
        char name[16];
        std::snprintf(name, sizeof name, "Chicken%02d", t);
        GameObject* c = LoadTemplate("Chicken", name);
        ASSERT_NE(c, nullptr);
        c->transform().SetPosition(Vec3(100.f * t, 0, 0));  // alone on the floor
        EXPECT_EQ(c->name(), name);
        EXPECT_EQ(c->layer(), chickenLayer) << name;
        EXPECT_EQ(c->transform().localScale(), Vec3(1)) << name << ": the manager resets it";
        auto* collider = c->GetComponent<engine::SphereCollider>();
        ASSERT_NE(collider, nullptr) << name;
        auto* body = c->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr) << name;
        EXPECT_EQ(body->constraints(), 84) << name;
        EXPECT_FALSE(body->useGravity()) << name;
        EXPECT_NE(c->GetComponent<engine::NavAgent>(), nullptr) << name;
        auto* anim = Get<engine::Animator>(c, "chickenTpose");
        ASSERT_NE(anim, nullptr) << name;
        EXPECT_TRUE(anim->HasState("chicken_idle")) << name;
        for (const char* trigger : {"Eat", "Birth"}) {
            const auto* p = anim->FindParameter(trigger);
            ASSERT_NE(p, nullptr) << name << " " << trigger;
            EXPECT_EQ(p->kind, engine::AnimatorParameterKind::Trigger);
        }
        const auto* walk = anim->FindParameter("Walk");
        ASSERT_NE(walk, nullptr) << name;
        EXPECT_EQ(walk->kind, engine::AnimatorParameterKind::Bool);
        auto* shadow = Get<engine::MeshRenderer>(c, "shadow");
        ASSERT_NE(shadow, nullptr) << name;
        EXPECT_TRUE(shadow->unlit() && shadow->transparent()) << name;

        GameObject* model = c->Find("chickenTpose");
        Box3 bounds = ShapeBounds(model);
        Vec3 base = c->transform().position();
        // The laying bar (placed at height 1, drawn a little higher) floats above every chicken.
        EXPECT_LT(bounds.max.y - base.y, kLayDisplayHeight + barLift) << name;
        // The collider covers the body well enough to pick the chicken up by it (the halo,
        // tail and crest are drawn larger than what the finger picks).
        Box3 trunk = ShapeBounds(model->Find("body"));
        // The narrower of the two horizontal extents, so a long body does not demand a wider
        // collider.
        float width = std::min(trunk.max.x - trunk.min.x, trunk.max.z - trunk.min.z);
        // The collider's diameter must exceed 60% of the trunk: a trunk 0.5 wide needs a radius
        // above 0.15.
        EXPECT_GT(2 * collider->radius(), 0.6f * width) << name;
        // A wander of the shortest length does not find its own chicken in the way, and the
        // egg is laid behind the chicken, not inside it.
        int mask = 1 << chickenLayer;
        // A probe of radius 0.15 set 0.6 to the side must miss the chicken's own collider; with
        // both centres at the same height the collider's radius has to stay below 0.45. This pulls
        // against the width check above, so a new radius must satisfy both.
        EXPECT_FALSE(physics().CheckSphere(base + Vec3(kMinWalk, 0.3f, 0), 0.15f, mask)) << name;
        EXPECT_FALSE(physics().CheckSphere(base + kEggBonePos, 0.01f, mask)) << name;

        float size = model->transform().localScale().x;
        // Compared with the type before, so sizes have to rise strictly from 1 to 20; two types of
        // equal size fail.
        EXPECT_GT(size, lastSize) << name << " is not bigger than the type below";
        lastSize = size;
        // A signature made of the part names in order and the body's colour cut to tenths, so 0.87
        // becomes 8. Bodies whose colours differ by less than that step can look equal here and
        // then need different parts.
        std::string look;
        for (GameObject* part : model->children()) {
            auto* mr = part->GetComponent<engine::MeshRenderer>();
            look += part->name() + ":";
            if (mr && part->name() == "body")
                for (float channel : {mr->color().r, mr->color().g, mr->color().b})
                    look += std::to_string(static_cast<int>(channel * 10)) + ",";
        }
        EXPECT_TRUE(looks.insert(look).second) << name << " looks like another type";
        w.world.Destroy(c);
        // Flushed at once, so the chicken's collider is gone before the next type is probed.
        w.world.FlushDestroyed();
    }
}

TEST_F(FarmAssets, EachEggTypeHasItsOwnModelShadowAndColour) {
    int eggLayer = Layer("Egg");
    std::vector<engine::Color> shells;
    for (int t = 1; t <= 20; ++t) {
        std::string name = "Egg_" + std::to_string(t);
        GameObject* e = LoadTemplate("Product", name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->name(), name);
        EXPECT_EQ(e->layer(), eggLayer) << name;
        EXPECT_NE(e->GetComponent<engine::Collider>(), nullptr) << name;
        char model[16];
        // The object's name has no leading zero but its model's name does: Egg_7 holds egg07.
        std::snprintf(model, sizeof model, "egg%02d", t);
        ASSERT_NE(At(e, model), nullptr);
        auto* shadow = Get<engine::MeshRenderer>(e, std::string(model) + "/shadow");
        if (shadow) {
            EXPECT_TRUE(shadow->unlit() && shadow->transparent()) << name;
        }
        for (GameObject* child : e->children())
            EXPECT_EQ(child->name(), model) << name << " carries another type's model";
        auto* shell = Get<engine::MeshRenderer>(e, std::string(model) + "/shell");
        ASSERT_NE(shell, nullptr);
        // Compared with the shells of all lower types, not just the previous one. Index 0 belongs
        // to Egg_1, hence k + 1 in the message.
        for (size_t k = 0; k < shells.size(); ++k) {
            const engine::Color& a = shell->color();
            const engine::Color& b = shells[k];
            EXPECT_GT(std::hypot(a.r - b.r, a.g - b.g, a.b - b.b), 0.05f)
                << name << " looks like Egg_" << k + 1;
        }
        shells.push_back(shell->color());
    }
}

TEST_F(FarmAssets, AnEggBoxHasSlotsInsideItsWalls) {
    GameObject* box = LoadTemplate("", "EggBox");
    ASSERT_NE(box, nullptr);
    At(box, "BoxClose");
    GameObject* points = At(box, "BoxOpen/Points");
    ASSERT_NE(points, nullptr);
    ASSERT_GE(points->childCount(), 1);
    // Hidden parts are included, so the base is measured even if the box starts closed.
    Box3 inside = ShapeBounds(box->Find("BoxOpen/base"), false);
    GameObject* egg = w.world.Instantiate(PoolAsset("Product", "Egg_20"));
    ASSERT_NE(egg, nullptr);
    Box3 eggBounds = ShapeBounds(egg->Find("egg20/shell"));
    float eggHalf = (eggBounds.max.x - eggBounds.min.x) * 0.5f;
    std::vector<Vec3> seen;
    for (GameObject* slot : points->children()) {
        Vec3 p = slot->transform().position();
        // An egg takes on the scale of its slot: a shell 0.2 in half width on a slot scaled to 0.5
        // needs 0.1 to each side. Larger eggs or slots therefore need a wider base.
        float half = eggHalf * slot->transform().lossyScale().x;
        EXPECT_TRUE(p.x - half >= inside.min.x && p.x + half <= inside.max.x &&
                    p.z - half >= inside.min.z && p.z + half <= inside.max.z)
            << slot->name() << " puts its egg through the wall";
        for (const Vec3& q : seen)
            EXPECT_GE(HorizontalDistance(p, q), 2 * half - 1e-4f) << slot->name();
        seen.push_back(p);
    }
}

TEST_F(FarmAssets, AWorkerWearsOneOfEnoughSkinsAndCarriesABox) {
    GameObject* worker = LoadTemplate("", "Worker");
    ASSERT_NE(worker, nullptr);
    EXPECT_NE(worker->GetComponent<engine::NavAgent>(), nullptr);
    auto* anim = worker->GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    for (const char* flag : {"Walk", "Pick"}) {
        const auto* p = anim->FindParameter(flag);
        ASSERT_NE(p, nullptr) << flag;
        EXPECT_EQ(p->kind, engine::AnimatorParameterKind::Bool);
    }
    ASSERT_NE(anim->FindParameter("Speed"), nullptr);
    EXPECT_EQ(anim->FindParameter("Speed")->kind, engine::AnimatorParameterKind::Float);

    RefDataMgr refs;
    refs.InitBasic(w.world.assets());
    int skins = 0;
    for (GameObject* c : worker->children())
        if (c->name().rfind("SM_Chr_", 0) == 0) ++skins;
    // The skin is chosen by the worker's Id, from 0.
    for (const RefWorker& row : refs.Workers().Rows()) EXPECT_LT(row.Id, skins) << row.Name;

    // The box hangs below the spine in the worker's skeleton, so renaming or moving one of these
    // parents breaks the path.
    GameObject* carried = At(worker, "Root/Hips/Spine_01/Spine_02/EggBox");
    ASSERT_NE(carried, nullptr);
    EXPECT_GE(At(carried, "BoxOpen/Points")->childCount(), 1);
    Vec3 held = carried->transform().position();
    // The worker stands at the origin facing along z, so a positive z means the box is held in
    // front of the body.
    EXPECT_TRUE(held.y > 0.4f && held.y < 1.3f && held.z > 0) << "held at " << held.y;
    Get<engine::Image>(worker, "Progress/Canvas/bg/fill");
    Get<engine::Text>(worker, "Progress/Canvas/Text");
}

TEST_F(FarmAssets, AGiftIsHitByATapButNotByTheFarmQueries) {
    GameObject* gift = LoadTemplate("", "Gift");
    ASSERT_NE(gift, nullptr);
    ASSERT_NE(gift->GetComponent<engine::Collider>(), nullptr);
    for (const char* layer : {"Chicken", "Egg", "Floor", "Ignore Raycast"})
        EXPECT_NE(gift->layer(), Layer(layer)) << layer;
    engine::RaycastHit hit;
    engine::Ray down{Vec3(0, 10, 0), Vec3(0, -1, 0)};
    // Cast without a layer mask, as opposed to the farm's queries: the gift has to be found
    // although it is on none of the layers named above.
    ASSERT_TRUE(physics().Raycast(down, hit));
    EXPECT_EQ(hit.gameObject(), gift);
}

TEST_F(FarmAssets, SmallTemplatesCarryWhatTheirUsersFind) {
    GameObject* lay = LoadTemplate("UI", "layEggUI");
    ASSERT_NE(lay, nullptr);
    Get<engine::Image>(lay, "Canvas/Progress/bg/fill");
    At(lay, "Canvas/Progress");
    Get<engine::Text>(lay, "Canvas/TxtLevel");
    auto* show = Get<engine::Animator>(lay, "Canvas/Progress/bg");
    // A missing animator was already reported by Get, and the remaining templates are still
    // checked.
    if (show) {
        ASSERT_NE(show->FindParameter("Show"), nullptr);
        EXPECT_EQ(show->FindParameter("Show")->kind, engine::AnimatorParameterKind::Bool);
    }
    auto* canvas = Get<engine::Canvas>(lay, "Canvas");
    if (canvas) {
        EXPECT_EQ(canvas->renderMode(), engine::RenderMode::WorldSpace);
    }

    GameObject* value = LoadTemplate("UI", "EggValue");
    ASSERT_NE(value, nullptr);
    Get<engine::Text>(value, "Canvas/Text");

    GameObject* select = LoadTemplate("", "select");
    ASSERT_NE(select, nullptr);
    Get<engine::MeshRenderer>(select, "circle");

    // The arrow is turned to look at the partner chicken: its tip is on its forward side.
    GameObject* arrow = LoadTemplate("", "Arrow");
    ASSERT_NE(arrow, nullptr);
    Box3 b = ShapeBounds(arrow);
    EXPECT_FALSE(b.empty());
    // The arrow must reach further forward than back: from z = -0.2 to 0.5 it passes, as 0.5 >
    // 0.2.
    EXPECT_GT(b.max.z, -b.min.z);
}

TEST_F(FarmAssets, EffectsHaveFinishedWhenThePoolTakesThemBack) {
    struct Case {
        const char* group;
        const char* name;
        float recycledAfter;
    };
    for (const Case& c : {Case{"Particle", "FxMerge", 2.f}, Case{"Particle", "FxGiftEgg", 2.2f},
                          Case{"Particle", "FX_money", 5.f}}) {
        GameObject* fx = LoadTemplate(c.group, c.name);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->name(), c.name);
        ASSERT_NE(fx->GetComponent<engine::ParticleEffect>(), nullptr) << c.name;
        std::vector<engine::ParticleEffect*> all;
        // Passing true also gathers effects on inactive children, so nested bursts are held to the
        // same limits.
        fx->GetComponentsInChildren(all, true);
        for (engine::ParticleEffect* e : all) {
            const auto& s = e->settings();
            EXPECT_FALSE(s.looping) << c.name;
            // Played by the code when placed; playing on wake would burst at the pool root.
            EXPECT_FALSE(s.playOnAwake) << c.name;
            // A particle emitted at the very end of the duration lives one lifetime longer: 0.5 +
            // 1.2 = 1.7 seconds fits into 2. If the sum were larger, the pool would take the
            // effect back with particles still showing.
            EXPECT_LE(s.duration + s.lifetime, c.recycledAfter) << c.name;
        }
    }
}

}  // namespace
}  // namespace game
