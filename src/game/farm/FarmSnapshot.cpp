#include "game/farm/FarmSnapshot.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "game/economy/CoopMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/SceneData.h"
#include "platform/TextFiles.h"

namespace game {

namespace {
constexpr const char* kBom = "\xEF\xBB\xBF";
}

std::string FarmSnapshot::SceneFileName() const {
    const std::string& dir = owner_.world().options().dataDir;
    return dir.empty() ? std::string() : dir + "/SceneChickenData.txt";
}

std::string FarmSnapshot::SceneEggFileName() const {
    const std::string& dir = owner_.world().options().dataDir;
    return dir.empty() ? std::string() : dir + "/SceneEggData.txt";
}

void FarmSnapshot::SaveData() {
    std::string chickenFile = SceneFileName();
    std::string eggFile = SceneEggFileName();
    if (chickenFile.empty()) {
        if (!warnedNoDataFolder_)
            engine::Log::Warning("ChickenMgr: no data folder; the farm is not saved");
        warnedNoDataFolder_ = true;
        return;
    }
    SceneData data(owner_.allChickenEntityList(), owner_.CoopEggList());
    platform::TextFiles::WriteAtomic(chickenFile, kBom + SerializeChickens(*data.ChickSceneDatas));
    platform::TextFiles::WriteAtomic(eggFile, kBom + SerializeEggs(*data.EggSceneDatas));
}

void FarmSnapshot::ReadData() {
    SceneData data;
    std::string chickenFile = SceneFileName();
    std::string eggFile = SceneEggFileName();
    if (!chickenFile.empty()) {
        if (auto text = platform::TextFiles::Read(chickenFile); text && !text->empty())
            data.ChickSceneDatas = ParseChickens(*text, "SceneChickenData.txt");
        if (auto text = platform::TextFiles::Read(eggFile); text && !text->empty())
            data.EggSceneDatas = ParseEggs(*text, "SceneEggData.txt");
    }
    ReadContent(data);
}

void FarmSnapshot::ReadContent(const SceneData& d) {
    if (d.ChickSceneDatas) {
        for (const ChickenSceneData& c : *d.ChickSceneDatas) {
            engine::Vec3 p = c.Pos.GetVector3();
            engine::Vec3 pos = CoopMgr::IsInCoop(p) ? p : owner_.GetCreatePosition();
            owner_.CreateChicken(c.Type, pos, c.Rot.GetVector3());
        }
    }
    if (d.EggSceneDatas) {
        for (const EggSceneData& e : *d.EggSceneDatas)
            owner_.CreateCoopEgg(e.Type, e.Value, e.Pos.GetVector3(), e.Rot.GetVector3());
    }
}

}  // namespace game
