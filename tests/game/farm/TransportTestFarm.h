/*
 * Runs the whole game for tests on a small farm whose templates and scene are described here in
 * JSON. FarmAssets lays out a scratch asset folder, BuildFarmScene puts the manager objects into a
 * world, and TransportRun joins the two with a store and recorded analytics for one run.
 * TransportFarmTest holds the store and the assets across runs, so calling Start twice in a test
 * is a restart with the same saved data. Within a run the scene must exist before StartGame, and
 * Quit must come before the world is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/GameTestWorld.h"
#include "game/ads/AnalyticsManager.h"
#include "game/economy/GameMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggBox.h"
#include "game/farm/EggEntity.h"
#include "game/farm/SceneMgr.h"
#include "game/farm/WorkerMgr.h"
#include "game/launch/GameBoot.h"
#include "game/launch/Launch.h"
#include "platform/AnalyticsProvider.h"
#include "platform/MemoryPreferenceStore.h"

namespace game::testing {

// A scratch asset folder: everything the game ships except the farm scene, with plain stand-ins
// under "Prefab/" for the pooled templates the farm takes (workers, eggs, boxes, chickens and
// their displays), so the tests know exactly what the objects look like. Removed afterwards.
class FarmAssets {
  public:
    // Slots of the farm's open box and of a worker's carried box.
    static constexpr int kFarmBoxSlots = 6;
    // Fewer than the farm box's slots, and a worker may carry more eggs than this: capacity comes
    // from its level, not from the slots.
    static constexpr int kCarriedSlots = 4;

    // The templates must be written first. LinkMissing leaves existing names alone, so they win
    // over the shipped ones; the other way round "Prefab" would already be a link, and Write would
    // put its files into the shipped folder.
    FarmAssets() {
        std::random_device device;
        // Two random numbers in the name keep test processes that run at the same time out of each
        // other's folder.
        root_ = std::filesystem::temp_directory_path() /
                ("hatchery-transport-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(root_);
        WriteTemplates();
        // Everything else as shipped: the tables, the windows, the other templates.
        const std::filesystem::path shipped = HATCHERY_TEST_ASSET_DIR;
        LinkMissing(shipped, root_);
    }
    ~FarmAssets() {
        std::error_code ec;
        // remove_all deletes links without following them, so the shipped assets stay. The error
        // code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would share the folder, and the first destructor to run would remove it under the
    // other.
    FarmAssets(const FarmAssets&) = delete;
    FarmAssets& operator=(const FarmAssets&) = delete;

    std::string root() const { return root_.string(); }

    // Describes a box with its slots p0, p1 and so on under BoxOpen/Points, each 0.1 above the
    // last, and an empty BoxClose beside it. The pooled box, the worker's carried box and the
    // farm's open box are all built from it.
    static nlohmann::json Box(int slots) {
        nlohmann::json points = nlohmann::json::array();
        for (int i = 0; i < slots; ++i)
            points.push_back({{"name", "p" + std::to_string(i)}, {"position", {0, 0.1 * i, 0}}});
        return {{"name", "EggBox"},
                {"components", {{{"type", "EggBox"}}}},
                {"children",
                 {{{"name", "BoxOpen"}, {"children", {{{"name", "Points"}, {"children", points}}}}},
                  {{"name", "BoxClose"}}}}};
    }

  private:
    // Links what to lacks of from's entries; the farm scene stays out, the test builds its own.
    static void LinkMissing(const std::filesystem::path& from, const std::filesystem::path& to) {
        // Works entry by entry: a name missing in the target gets one link, even for a whole
        // folder, and a real folder on both sides is entered and filled up the same way.
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            const std::filesystem::path target = to / entry.path().filename();
            // Tested before anything else, so an entry called "scene" is left out at whatever
            // depth it turns up.
            if (entry.path().filename() == "scene") continue;
            if (std::filesystem::exists(target)) {
                // A folder of stand-ins takes the shipped files it does not replace.
                if (entry.is_directory() && !std::filesystem::is_symlink(target))
                    LinkMissing(entry.path(), target);
                // What already exists is kept as it is; a file written by Write thus hides the
                // shipped one of the same name.
                continue;
            }
            if (entry.is_directory())
                std::filesystem::create_directory_symlink(entry.path(), target);
            else
                std::filesystem::create_symlink(entry.path(), target);
        }
    }

    // The path may hold folders: "UI/EggValue" becomes Prefab/UI/EggValue.json under the root,
    // with the folders made on the way.
    void Write(const std::string& path, const nlohmann::json& description) {
        std::filesystem::path file = root_ / "Prefab" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement.
        std::ofstream(file) << description.dump(1);
    }

    void WriteTemplates() {
        // The worker's own box has the children of the pooled one but no EggBox component. It
        // hangs deep in the skeleton, at Root/Hips/Spine_01/Spine_02.
        nlohmann::json carried = Box(kCarriedSlots);
        carried["components"] = nlohmann::json::array();
        nlohmann::json spine2 = {{"name", "Spine_02"}, {"children", {carried}}};
        nlohmann::json spine1 = {{"name", "Spine_01"}, {"children", {spine2}}};
        nlohmann::json hips = {{"name", "Hips"}, {"children", {spine1}}};
        nlohmann::json progress = {
            {"name", "Progress"},
            {"children",
             {{{"name", "Canvas"},
               {"children",
                {{{"name", "bg"},
                  {"children",
                   {{{"name", "fill"}, {"components", {{{"type", "Image"}, {"fillAmount", 0}}}}}}}},
                 {{"name", "Text"}, {"components", {{{"type", "Text"}}}}}}}}}}};
        // The children's order matters: "Hat" stands between the second and third skin, so code
        // that picked a skin by child index would put the hat on the third worker. The Animator
        // declares the Walk and Pick flags and the Speed value that the worker tests read.
        Write("Worker", {{"name", "Worker"},
                         {"components",
                          {{{"type", "NavAgent"}, {"speed", 1}, {"angularSpeed", 720}},
                           {{"type", "Animator"},
                            {"parameters",
                             {{{"name", "Walk"}, {"type", "bool"}},
                              {{"name", "Pick"}, {"type", "bool"}},
                              {{"name", "Speed"}, {"type", "float"}, {"default", 1}}}},
                            {"states", {"Idle"}}}}},
                         {"children",
                          {{{"name", "SM_Chr_Farmer"}},
                           {{"name", "SM_Chr_Girl"}},
                           {{"name", "Hat"}},
                           {{"name", "SM_Chr_Boy"}},
                           {{"name", "Root"}, {"children", {hips}}},
                           progress}}});
        Write("EggBox", Box(kFarmBoxSlots));
        Write("Gift", {{"name", "Gift"}, {"components", {{{"type", "SphereCollider"}}}}});
        Write("select", {{"name", "select"}, {"children", {{{"name", "circle"}}}}});
        Write(
            "UI/layEggUI",
            {{"name", "layEggUI"},
             {"children",
              {{{"name", "Canvas"},
                {"children",
                 {{{"name", "Progress"},
                   {"children",
                    {{{"name", "bg"},
                      {"children", {{{"name", "fill"}, {"components", {{{"type", "Image"}}}}}}}}}}},
                  {{"name", "TxtLevel"}, {"components", {{{"type", "Text"}}}}}}}}}}});
        Write("UI/EggValue",
              {{"name", "EggValue"},
               {"children",
                {{{"name", "Canvas"},
                  {"children", {{{"name", "Text"}, {"components", {{{"type", "Text"}}}}}}}}}}});
        for (const char* fx : {"FX_money", "FxMerge", "FxGiftEgg"})
            Write(std::string("Particle/") + fx, {{"name", fx}});
        // File names differ in form: for type 7 the egg is Egg_7 with a child egg07, while the
        // chicken is Chicken07. The buffer of three holds two digits and the closing zero, enough
        // up to type 20.
        for (int type = 1; type <= 20; ++type) {
            char two[3];
            std::snprintf(two, sizeof two, "%02d", type);
            Write("Product/Egg_" + std::to_string(type),
                  {{"name", "Egg"},
                   {"layer", "Egg"},
                   {"components", {{{"type", "SphereCollider"}, {"radius", 0.15}}}},
                   {"children",
                    {{{"name", std::string("egg") + two}, {"children", {{{"name", "shadow"}}}}}}}});
            Write(std::string("Chicken/Chicken") + two,
                  {{"name", "Chicken"},
                   {"layer", "Chicken"},
                   {"components",
                    {{{"type", "SphereCollider"}, {"radius", 0.3}, {"center", {0, 0.3, 0}}},
                     {{"type", "NavAgent"}}}},
                   {"children",
                    {{{"name", "chickenTpose"},
                      {"components", {{{"type", "Animator"}, {"states", {"chicken_idle"}}}}}},
                     {{"name", "shadow"}}}}});
        }
    }

    std::filesystem::path root_;
};

// The farm scene objects the managers look for: the chicken manager's spawn spots, pile spots,
// open box and texts; the scene manager's truck with its slots, countdown bar, bin and
// buildings. Built before start-up so the managers find them.
inline void BuildFarmScene(engine::World& world, int truckSlots = 9) {
    // Two rows of six: spot 7 has column 1 and row 1, so it lies at x = 7.9, z = -27.5.
    nlohmann::json spots = nlohmann::json::array();
    for (int i = 0; i < 12; ++i)
        spots.push_back({{"name", "p" + std::to_string(i)},
                         {"position", {7.0 + 0.9 * (i % 6), 0, -30.0 + 2.5 * (i / 6)}}});
    nlohmann::json piles = nlohmann::json::array();
    for (int i = 0; i < 4; ++i)
        piles.push_back(
            {{"name", "b" + std::to_string(i)}, {"position", {13.0 + 0.6 * i, 0, -33.5}}});
    // As with the carried box, the component list is emptied, so the scene describes just the open
    // box's nodes.
    nlohmann::json box = FarmAssets::Box(FarmAssets::kFarmBoxSlots);
    box["components"] = nlohmann::json::array();
    box["position"] = {11.76, 0, -32.8};
    nlohmann::json texts = {
        {"name", "eggCashCountUI"},
        {"children",
         {{{"name", "Canvas"},
           {"children",
            {{{"name", "BG"},
              {"children",
               {{{"name", "Text"}, {"components", {{{"type", "Text"}}}}},
                {{"name", "Text (1)"}, {"components", {{{"type", "Text"}}}}}}}}}}}}}};
    engine::GameObject* chickens =
        world.InstantiateJson({{"name", "ChickenMgr"},
                               {"children",
                                {{{"name", "HousePos"}, {"children", spots}},
                                 {{"name", "boxs"}, {"children", piles}},
                                 box,
                                 texts}}});
    // Added after the JSON is built, so the child objects already exist when the component
    // arrives.
    chickens->AddComponent<ChickenMgr>();

    // Three slots to a row along x, with the rows going along z: slot 5 has column 2 and row 1 and
    // sits at (0, 1, 0) from the car. Nine slots fill three rows.
    nlohmann::json slots = nlohmann::json::array();
    for (int i = 0; i < truckSlots; ++i)
        slots.push_back({{"name", "s" + std::to_string(i)},
                         {"position", {-1.0 + 0.5 * (i % 3), 1, -0.5 + 0.5 * (i / 3)}}});
    // Shorthand for a node with no more than a name and children; leaf nodes get an empty list.
    auto node = [](const char* name, nlohmann::json children = nlohmann::json::array()) {
        return nlohmann::json{{"name", name}, {"children", std::move(children)}};
    };
    nlohmann::json buildings =
        node("building",
             {node("building02", {node("farm-house")}),
              node("FarmBuild", {node("farmGround", {node("fence-start")})}),
              node("building03", {node("Windmill")}), node("building01", {node("House_5")})});
    // The bin's effect does not play on awake, so it stays still until game code starts it.
    nlohmann::json trash = {
        {"name", "Trash"},
        {"position", {14, 0, -30}},
        {"components",
         {{{"type", "Animator"}, {"states", {"Idle", "TrashAppear", "TrashDisappear"}}}}},
        {"children",
         {{{"name", "FX_Delect"},
           {"children",
            {{{"name", "getcash"},
              {"components", {{{"type", "ParticleEffect"}, {"playOnAwake", false}}}}}}}}}}};
    engine::GameObject* scene = world.InstantiateJson(
        {{"name", "SceneMgr"},
         {"children",
          {{{"name", "car"},
            {"position", {30, 0, -35}},
            {"children", {{{"name", "boxPoints"}, {"children", slots}}}}},
           {{"name", "carFillUI"},
            {"children",
             {{{"name", "Canvas"},
               {"children",
                {{{"name", "fillBg"},
                  {"children", {{{"name", "fill"}, {"components", {{{"type", "Image"}}}}}}}}}}}}}},
           trash,
           buildings}}});
    scene->AddComponent<SceneMgr>();
}

// An analytics service that keeps the design events it is sent.
class KeptAnalytics : public platform::AnalyticsProvider {
  public:
    // Calls back at once, within Start. The flag is set first, so a callback that asks IsStarted
    // gets true.
    void Start(bool, std::function<void()> onStarted) override {
        started_ = true;
        if (onStarted) onStarted();
    }
    bool IsStarted() const override { return started_; }
    // Copies the text into a string of its own, since a string_view need not stay valid after the
    // call.
    void DesignEvent(std::string_view eventId) override { design.emplace_back(eventId); }
    void AdEvent(platform::AdAction, platform::AdType, std::string_view,
                 std::string_view) override {}

    std::vector<std::string> design;

  private:
    bool started_ = false;
};

// One run of the whole game (StartGame) over a preference store, on the stand-in farm.
class TransportRun {
  public:
    TransportRun(platform::PreferenceStore& store, const std::string& assetRoot, int truckSlots)
        : test_(&store, assetRoot) {
        // The provider is in place before StartGame, so events sent during start-up are recorded
        // too.
        AnalyticsManager::Instance().Init(&analytics_);
        BuildFarmScene(test_.world, truckSlots);
    }
    // AnalyticsManager is given the address of analytics_, so a run must stay where it was built.
    TransportRun(const TransportRun&) = delete;
    TransportRun& operator=(const TransportRun&) = delete;

    // Runs frames of no time until start-up is over; false when it did not end.
    bool Start(int frameLimit = 20) {
        // Frames of zero length let start-up go on without moving game timers, so a test's clock
        // begins at 0 once this returns. The flag is looked at before each frame.
        StartGame(world());
        for (int i = 0; i < frameLimit; ++i) {
            if (Launch* launch = Launch::InstanceOrNull(); launch && launch->isInit) return true;
            world().Frame(0);
        }
        return false;
    }
    void Quit() { world().SendQuit(); }
    engine::World& world() { return test_.world; }
    GameTestWorld& test() { return test_; }
    // Design events sent so far that start with prefix.
    std::vector<std::string> Events(std::string_view prefix) const {
        // Keeps the order of sending: the prefix "Worker:" gives "Worker:0001" and then
        // "Worker:0002" when two are hired.
        std::vector<std::string> out;
        for (const auto& e : analytics_.design)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

  private:
    KeptAnalytics analytics_;  // outlives the World
    GameTestWorld test_;
};

// A test over one preference store whose runs play on the stand-in farm. Set store values
// before Start for a farm that is not a first start.
class TransportFarmTest : public ::testing::Test {
  protected:
    // A test may leave its last run open; it is still quit properly here.
    ~TransportFarmTest() override { End(); }

    // Starts a run; without the first-start chickens unless asked, so only the test's own eggs
    // lie on the floor.
    TransportRun& Start(bool firstChickens = false, int truckSlots = 9) {
        // The managers are reached through one global Instance each, so the old run has to be gone
        // before the next is built.
        End();
        // Set before the run exists, because start-up reads the store. It stays set for later runs
        // of the same test.
        if (!firstChickens) store.SetInt("hasCreateDefChicken", 1);
        run_ = std::make_unique<TransportRun>(store, assets_.root(), truckSlots);
        EXPECT_TRUE(run_->Start()) << "start-up did not finish";
        return *run_;
    }
    void End() {
        if (!run_) return;
        // Quit goes out while the world and its managers still exist, and the run is destroyed
        // afterwards. With no run open, End does nothing.
        run_->Quit();
        run_.reset();
    }
    // Needs a Start before it, as do world() and the helpers below that step frames.
    TransportRun& run() { return *run_; }
    engine::World& world() { return run_->world(); }

    // Frames of dt seconds until the condition holds or the time runs out; whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds, float dt = 0.05f) {
        // The condition is tested before each frame and once more at the end, so one that already
        // holds costs no frame, and one met by the last frame still counts.
        for (float t = 0; t < seconds; t += dt) {
            if (done()) return true;
            world().Frame(dt);
        }
        return done();
    }
    void RunFor(float seconds, float dt = 0.05f) {
        // The half frame of slack absorbs float error in the summed time: 6 s at 0.05 s gives 120
        // frames, where a sum just short of 6 could otherwise add one more.
        for (float t = 0; t + dt * 0.5f < seconds; t += dt) world().Frame(dt);
    }

    double Coins() { return GameMgr::Instance().Coin().Value(); }
    // Sets the balance outright, without earning or spending, so a test can stand exactly at a
    // price or one coin below it.
    void SetCoins(double coins) { GameMgr::Instance().Coin().SetValue(coins); }
    void SetLevel(int level) { GameMgr::Instance().Level().SetValue(level); }
    ChickenMgr& chickens() { return ChickenMgr::Instance(); }
    // Goes through ChickenMgr, so the egg joins CoopEggList, where workers look for eggs.
    EggEntity* Egg(const engine::Vec3& pos, int type = 1, double value = 10) {
        return chickens().CreateCoopEgg(type, value, pos, {0, 0, 0});
    }

    platform::MemoryPreferenceStore store;  // declared first: it outlives every run

  private:
    // Declared before run_, so the folder is removed after the run that reads from it is gone.
    FarmAssets assets_;
    std::unique_ptr<TransportRun> run_;
};

}  // namespace game::testing
