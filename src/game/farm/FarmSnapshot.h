#pragma once

#include <string>

namespace game {

class ChickenMgr;
struct SceneData;

// The save of the farm: the chickens and the eggs on the floor, written to
// "SceneChickenData.txt" and "SceneEggData.txt" in the data folder at shut-down and put back
// at start-up. Owned by ChickenMgr.
class FarmSnapshot {
  public:
    explicit FarmSnapshot(ChickenMgr& owner) : owner_(owner) {}

    // Paths in the data folder; empty when the World has no data folder.
    std::string SceneFileName() const;
    std::string SceneEggFileName() const;
    void SaveData();
    void ReadData();
    void ReadContent(const SceneData& d);

  private:
    ChickenMgr& owner_;
    bool warnedNoDataFolder_ = false;
};

}  // namespace game
