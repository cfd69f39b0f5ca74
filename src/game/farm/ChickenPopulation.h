#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ChickenData;
class ChickenEntity;
class ChickenMgr;
class Gift;
class HatchData;
class LocalBindBoolValue;
class LocalBindIntValue;

// The per-type records and the chickens that count against the coop: those standing on the
// farm, the hatchlings waiting to be created and the unopened gift boxes. Owned by ChickenMgr,
// which answers for it to the rest of the game.
class ChickenPopulation {
  public:
    explicit ChickenPopulation(ChickenMgr& owner);
    ~ChickenPopulation();

    // The stored progress values and the level-up setting, first thing at start-up.
    void InitValues();
    // The spawn spots under "HousePos".
    void FindSpots(engine::GameObject& root);
    // One record of each kind per type, 1 to MaxType.
    void CreateRecords();
    void CreateDefaultChickens();
    // The first lesson, 1.2 s from now.
    void ScheduleMergeGuide();
    // The gift box clock.
    void Tick(float deltaTime);

    int LevelUpCount() const { return levelUpCount_; }
    void SetLevelUpCount(int value);
    LocalBindIntValue& HighestType() { return *highestType_; }
    LocalBindIntValue& TotalCreateChickenCount() { return *totalCreateChickenCount_; }
    LocalBindBoolValue& hasCreateDefChicken() { return *hasCreateDefChicken_; }

    ChickenData* GetChickenData(int type) const;
    HatchData* GetHatchData(int type) const;
    const std::vector<std::unique_ptr<ChickenData>>& chickenDataList() const {
        return chickenDataList_;
    }
    const std::vector<std::unique_ptr<HatchData>>& HatchDataList() const { return hatchDataList_; }

    const std::vector<ChickenEntity*>& chickens() const { return chickens_; }
    const std::vector<int>& readyToCreate() const { return readyToCreate_; }
    const std::vector<Gift*>& gifts() const { return gifts_; }
    const std::vector<engine::Ref<engine::GameObject>>& createPosList() const {
        return createPosList_;
    }

    int ChickenCount() const;
    bool IsChickenFull() const;
    int BaseType() const;
    float GetNewChickenProgress() const;

    ChickenEntity* CreateChicken(int type, const engine::Vec3& pos, const engine::Vec3& rot);
    ChickenEntity* CreateChicken(int type);
    void RemoveChicken(ChickenEntity* entity);
    void GetChickenEntity(std::vector<ChickenEntity*>& list, int count, int type) const;
    engine::Transform* GetCreatePos();
    engine::Vec3 GetCreatePosition();

    void ReadyHatchChicken(int type);
    void HatchChicken();

    void CreateFreeChickenBox();
    void OpenFreeChickenBox(Gift* gift);
    float freeChickenTimer() const { return freeChickenTimer_; }
    float freeInter() const { return freeInter_; }

    void Forget(ChickenEntity* entity);
    void Forget(Gift* gift);

  private:
    void SendCountChange();

    ChickenMgr& owner_;
    int levelUpCount_ = 1;
    std::unique_ptr<LocalBindIntValue> highestType_;
    std::unique_ptr<LocalBindIntValue> totalCreateChickenCount_;
    std::unique_ptr<LocalBindBoolValue> hasCreateDefChicken_;
    std::vector<std::unique_ptr<ChickenData>> chickenDataList_;
    std::vector<std::unique_ptr<HatchData>> hatchDataList_;

    std::vector<ChickenEntity*> chickens_;
    std::vector<int> readyToCreate_;
    std::vector<Gift*> gifts_;
    std::vector<engine::Ref<engine::GameObject>> createPosList_;
    std::vector<engine::Collider*> hits_;
    float freeChickenTimer_ = 0;
    float freeInter_;
};

}  // namespace game
