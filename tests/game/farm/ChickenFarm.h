#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/core/ObjectPool.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/ResearchMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggBox.h"
#include "game/farm/EggEntity.h"
#include "game/farm/Gift.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/refdata/RefDataMgr.h"
#include "platform/MemoryPreferenceStore.h"

namespace game::testing {

// A folder under the system's temporary folder, removed with the object.
class TempFolder {
  public:
    explicit TempFolder(std::string_view tag) {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ = base / ("hatchery-" + std::string(tag) + "-" + std::to_string(::getpid()) +
                            "-" + std::to_string(i));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string str() const { return path_.string(); }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// The shipped assets seen from a folder of links, so that a template is found both where the
// pool looks today ("Chicken/Chicken01") and under "Prefab/" ("Prefab/Chicken/Chicken01").
class AssetLinks {
  public:
    AssetLinks() : folder_("assets") {
        namespace fs = std::filesystem;
        const fs::path real = HATCHERY_TEST_ASSET_DIR;
        const fs::path root = folder_.str();
        for (const auto& entry : fs::directory_iterator(real))
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "Prefab")) {
            fs::path link = root / entry.path().filename();
            if (fs::exists(link)) continue;
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), link);
            else
                fs::create_symlink(entry.path(), link);
        }
    }
    std::string str() const { return folder_.str(); }

  private:
    TempFolder folder_;
};

// One run of the farm without the rest of the game's start-up: the tables, the managers the
// farm consults (pool, guide, research, rewards, coop, wallet, tasks) and a farm scene object
// built here with the coop's spawn spots, the pile spots, the open box and the two texts. The
// data folder and the preference store outlive the run, so Restart is a new start of the game.
class ChickenFarm : public ::testing::Test {
  protected:
    // Spawn spots: a 4 x 3 grid on the coop floor.
    static std::vector<engine::Vec3> SpawnSpots() {
        std::vector<engine::Vec3> spots;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                spots.push_back({7.f + 1.5f * static_cast<float>(col), 0.f,
                                 -24.5f - 2.f * static_cast<float>(row)});
        return spots;
    }

    void TearDown() override { EndRun(); }

    // A new World over the same store and data folder, with the managers up but the chicken
    // manager not yet started.
    void NewRun() {
        EndRun();
        engine::WorldOptions options = engine::WorldOptions::Quiet(assets_.str());
        options.dataDir = data_.str();
        world_ = std::make_unique<engine::World>(options);
        world_->log().StartCapture();
        world_->Provide<platform::PreferenceStore>(&store);
        world_->Service<RefDataMgr>().InitBasic(world_->assets());
        ObjectPool::Instance().Init();
        GuideMgr::Instance().Init();
        ResearchMgr::Instance().Init();
        RewardMgr::Instance().Init();
        CoopMgr::Instance().Init();
        GameMgr::Instance().Init();
        BuildScene();
    }

    // The chicken manager's start-up, as the game's start runs it.
    ChickenMgr& Start() {
        if (!world_) NewRun();
        ChickenMgr& m = ChickenMgr::Instance();
        m.Init();
        TaskMgr::Instance().Init();
        return m;
    }

    // What a quit does to the farm and the store, then a fresh start.
    ChickenMgr& Restart() {
        mgr().SaveData();
        LocalDataBuffer::SaveAll();
        NewRun();
        return Start();
    }

    // Back to a new installation: no stored values, no snapshot files.
    void FreshInstall() {
        EndRun();
        store.DeleteAll();
        std::error_code ec;
        std::filesystem::remove(data_.File("SceneChickenData.txt"), ec);
        std::filesystem::remove(data_.File("SceneEggData.txt"), ec);
    }

    void EndRun() {
        if (!world_) return;
        LocalDataBuffer::SaveAllIfUsed();
        world_.reset();
    }

    // Frames of dt seconds with the manager's tick, as the start-up component drives it.
    void Run(float seconds, float dt = 0.02f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) Step(dt);
    }
    void Step(float dt) {
        world_->Frame(dt);
        if (auto* m = ChickenMgr::InstanceOrNull(); m && m->isInit()) m->Tick();
    }

    engine::World& world() { return *world_; }
    ChickenMgr& mgr() { return ChickenMgr::Instance(); }
    std::string DataFile(std::string_view name) const { return data_.File(name); }

    // The first-start chickens are given unless the store says they were.
    void SkipFirstStart() { store.SetInt("hasCreateDefChicken", 1); }
    void CompleteMergeGuide() {
        if (GuideData* g = GuideMgr::Instance().GetGuideData(GuideId::Merge)) g->CompleteEnforce();
    }
    int Capacity() { return CoopMgr::Instance().CurCoopData()->GetChickenCapacity(); }
    ResearchData& Research(EnumResearchItem item) {
        return *ResearchMgr::Instance().GetUpgradeData(item);
    }
    // Sets a research line to the level whose gain is closest to gain; returns that gain.
    float SetResearchGain(EnumResearchItem item, float gain) {
        ResearchData& r = Research(item);
        int best = 1;
        for (int level = 1; level <= r.RefData().MaxLevel; ++level) {
            r.SetLevel(level);
            float g = r.GetGainAdd();
            r.SetLevel(best);
            float b = r.GetGainAdd();
            if (std::abs(g - gain) < std::abs(b - gain)) best = level;
        }
        r.SetLevel(best);
        return r.GetGainAdd();
    }
    int Logged(engine::LogLevel level, std::string_view text) const {
        int n = 0;
        for (const auto& line : world_->log().Captured())
            if (line.level == level && line.text.find(text) != std::string::npos) ++n;
        return n;
    }
    int Errors() const { return Logged(engine::LogLevel::Error, ""); }

    // A camera looking straight down on the coop, for finger slides.
    engine::Camera* TopCamera() {
        engine::GameObject* o = world_->CreateObject("TopCamera");
        o->SetTag("MainCamera");
        o->transform().SetPosition({9.4f, 20.f, -27.f});
        o->transform().SetEulerAngles({90.f, 0.f, 0.f});
        auto* camera = o->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(6.f);
        return camera;
    }

    engine::GameObject* farm() { return farm_.Get(); }
    engine::Text* BoxValueText() {
        return farm_->Find("eggCashCountUI/Canvas/BG/Text")->GetComponent<engine::Text>();
    }
    engine::Text* EarnText() {
        return farm_->Find("eggCashCountUI/Canvas/BG/Text (1)")->GetComponent<engine::Text>();
    }

    platform::MemoryPreferenceStore store;  // declared first: it outlives every run

  private:
    void BuildScene() {
        engine::World& w = *world_;
        engine::GameObject* farm = w.CreateObject("ChickenMgr");
        engine::GameObject* spots = w.CreateObject("HousePos", farm);
        int i = 0;
        for (const engine::Vec3& p : SpawnSpots())
            w.CreateObject("Pos" + std::to_string(++i), spots)->transform().SetPosition(p);
        engine::GameObject* boxs = w.CreateObject("boxs", farm);
        for (int k = 0; k < 9; ++k)
            w.CreateObject("box" + std::to_string(k + 1), boxs)
                ->transform()
                .SetPosition({13.35f + 0.8f * static_cast<float>(k / 3), 0.1f,
                              -32.16f - 0.64f * static_cast<float>(k % 3)});
        engine::GameObject* box = w.Instantiate("Prefab/EggBox", farm);
        box->SetName("EggBox");
        box->transform().SetPosition({12.5f, 0.74f, -32.8f});
        engine::GameObject* ui = w.CreateObject("eggCashCountUI", farm);
        engine::GameObject* bg = w.CreateObject("BG", w.CreateObject("Canvas", ui));
        w.CreateObject("Text", bg)->AddComponent<engine::Text>();
        w.CreateObject("Text (1)", bg)->AddComponent<engine::Text>();
        farm->AddComponent<ChickenMgr>();
        farm_ = farm;
    }

    AssetLinks assets_;
    TempFolder data_{"data"};
    std::unique_ptr<engine::World> world_;
    engine::Ref<engine::GameObject> farm_;
};

}  // namespace game::testing
