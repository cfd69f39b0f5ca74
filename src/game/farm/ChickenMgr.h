#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/core/MsgPayload.h"
#include "game/core/Singleton.h"
#include "game/farm/ChickenPopulation.h"
#include "game/farm/FarmProduce.h"
#include "game/farm/FarmSnapshot.h"
#include "game/farm/SceneData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ChickenData;
class ChickenEntity;
class EggBox;
class EggEntity;
class Gift;
class HatchData;
class LocalBindBoolValue;
class LocalBindIntValue;

// The farm's population and produce, one door to three pieces: the records and the chickens
// that count against the coop (ChickenPopulation), the eggs, boxes and earnings (FarmProduce)
// and the two snapshot files (FarmSnapshot). A scene component found on the farm scene's
// "ChickenMgr" object (children "HousePos", "boxs", "EggBox", "eggCashCountUI").
class ChickenMgr : public SingletonComponent<ChickenMgr> {
  public:
    static constexpr int MaxType = 20;
    static constexpr int DefaultChickenCount = 3;
    static constexpr int MaxShowEgg = 350;
    static constexpr int MaxBoxCount = 9;
    static constexpr const char* LevelUpCountKey = "LevelUpCountKey";
    // Where hatchlings appear, just outside the coop gate, and how they face.
    static engine::Vec3 GatePos() { return {4.5f, 0.f, -26.7f}; }
    static engine::Vec3 GateRot() { return {0.f, 90.f, 0.f}; }
    static constexpr float kFirstGiftInter = 60.f;
    static constexpr float kHatchInterval = 0.35f;
    static constexpr float kMergeGuideDelay = 1.2f;

    ChickenMgr();
    ~ChickenMgr() override;

    // Once, at start-up after the wallet. Restores the snapshot and, on the very first start,
    // gives the three first chickens.
    void Init();
    // Every frame: the gift box clock.
    void Tick();
    bool isInit() const { return isInit_; }

    // The pieces this manager answers for.
    ChickenPopulation& population() { return population_; }
    FarmProduce& produce() { return produce_; }
    FarmSnapshot& snapshot() { return snapshot_; }

    // --- records and settings -----------------------------------------------------------
    int LevelUpCount() const { return population_.LevelUpCount(); }
    // Stores the setting at once, then tells OnLevelUpCountChange.
    void SetLevelUpCount(int value) { population_.SetLevelUpCount(value); }
    void ChangeLevelUpCount(int count) { SetLevelUpCount(count); }
    engine::Callback<int> OnLevelUpCountChange;

    LocalBindIntValue& HighestType() { return population_.HighestType(); }
    LocalBindIntValue& TotalCreateChickenCount() { return population_.TotalCreateChickenCount(); }
    LocalBindBoolValue& hasCreateDefChicken() { return population_.hasCreateDefChicken(); }

    ChickenData* GetChickenData(int type) const { return population_.GetChickenData(type); }
    HatchData* GetHatchData(int type) const { return population_.GetHatchData(type); }
    const std::vector<std::unique_ptr<ChickenData>>& chickenDataList() const {
        return population_.chickenDataList();
    }
    const std::vector<std::unique_ptr<HatchData>>& HatchDataList() const {
        return population_.HatchDataList();
    }

    // --- population ---------------------------------------------------------------------
    const std::vector<ChickenEntity*>& allChickenEntityList() const {
        return population_.chickens();
    }
    const std::vector<int>& readyToCreateChicken() const { return population_.readyToCreate(); }
    const std::vector<Gift*>& giftList() const { return population_.gifts(); }
    // Spawn spots: the children of "HousePos", in child order (shuffled by GetCreatePos).
    const std::vector<engine::Ref<engine::GameObject>>& createPosList() const {
        return population_.createPosList();
    }

    // Chickens on the farm + waiting hatchlings + unopened gifts.
    int ChickenCount() const { return population_.ChickenCount(); }
    bool HasChicken() const { return ChickenCount() > 0; }
    // ChickenCount reached the current coop's capacity (true without a coop).
    bool IsChickenFull() const { return population_.IsChickenFull(); }
    // The type the buy button offers.
    int BaseType() const { return population_.BaseType(); }
    float GetNewChickenProgress() const { return population_.GetNewChickenProgress(); }

    // A chicken at pos with Euler angles rot; no capacity test. Null for a type above 20 (or
    // without a record or template).
    ChickenEntity* CreateChicken(int type, const engine::Vec3& pos, const engine::Vec3& rot) {
        return population_.CreateChicken(type, pos, rot);
    }
    // A hatchling at the gate running into the coop; null when full.
    ChickenEntity* CreateChicken(int type) { return population_.CreateChicken(type); }
    void RemoveChicken(ChickenEntity* entity) { population_.RemoveChicken(entity); }
    // The first count chickens of a type, in farm order.
    void GetChickenEntity(std::vector<ChickenEntity*>& list, int count, int type) const {
        population_.GetChickenEntity(list, count, type);
    }
    // A free spawn spot (null when the scene has none).
    engine::Transform* GetCreatePos() { return population_.GetCreatePos(); }
    // Where GetCreatePos points, or the coop's middle when the scene has no spot.
    engine::Vec3 GetCreatePosition() { return population_.GetCreatePosition(); }

    void ReadyHatchChicken(int type) { population_.ReadyHatchChicken(type); }
    void HatchChicken() { population_.HatchChicken(); }

    void CreateFreeChickenBox() { population_.CreateFreeChickenBox(); }
    void OpenFreeChickenBox(Gift* gift) {
        population_.OpenFreeChickenBox(gift);
        OnGiftOpen.Invoke();
    }
    // A gift box was opened (sound and such listen).
    engine::Callback<> OnGiftOpen;
    float freeChickenTimer() const { return population_.freeChickenTimer(); }
    float freeInter() const { return population_.freeInter(); }

    // --- eggs ----------------------------------------------------------------------------
    // Oldest first.
    const std::vector<EggEntity*>& CoopEggList() const { return produce_.CoopEggList(); }
    bool HasEggToPick() const { return !CoopEggList().empty(); }
    // A pooled "Egg_{type}" on the floor; the oldest egg is dropped (and paid with the next
    // truck) when the floor would hold more than 350. Null for a type without a template.
    EggEntity* CreateCoopEgg(int type, double value, const engine::Vec3& pos,
                             const engine::Vec3& rot) {
        return produce_.CreateCoopEgg(type, value, pos, rot);
    }
    void RemoveCoopEgg(EggEntity* egg) { produce_.RemoveCoopEgg(egg); }
    // Collects every egg the finger's sphere sweeps over.
    void SlideCollectEgg(const engine::Vec2& screenPos) { produce_.SlideCollectEgg(screenPos); }
    // Flies a collected egg into the open box.
    void DoCollectEgg(EggEntity* egg) { produce_.DoCollectEgg(egg); }
    float GetCollectRadius() const { return produce_.GetCollectRadius(); }
    // The auto-collect boost was started or extended: everything on the floor is collected.
    void OnStartAutoCollect(double added) { produce_.OnStartAutoCollect(added); }

    // --- boxes ---------------------------------------------------------------------------
    EggBox* curEggBox() const { return produce_.curEggBox(); }
    // Packed boxes waiting for the truck, in packing order. The truck cycle takes them.
    std::vector<EggBox*>& eggBoxList() { return produce_.eggBoxList(); }
    // Pile spots: the children of "boxs", in child order.
    const std::vector<engine::Ref<engine::GameObject>>& eggPosList() const {
        return produce_.eggPosList();
    }
    void TryPackBox() { produce_.TryPackBox(); }
    void PackCurEggBox() { produce_.PackCurEggBox(); }
    // The pile spot for index; surplus boxes share the last spot. Null without spots.
    engine::Transform* GetBoxPos(int index) const { return produce_.GetBoxPos(index); }
    double GetAllBoxValue() const { return produce_.GetAllBoxValue(); }
    void RefreshBoxValue() { produce_.RefreshBoxValue(); }
    // Value of eggs dropped at the floor limit, paid with the next truck that takes a box.
    double beyondMaxEggValue() const { return produce_.beyondMaxEggValue(); }
    void SetBeyondMaxEggValue(double value) { produce_.SetBeyondMaxEggValue(value); }
    // The truck has reached the loading spot: packs the open box and hands the pile (nine
    // boxes at most; the rest leave unpaid) to the truck through SceneMgr::PutToCar(EggBox*),
    // then sends it off with SceneMgr::CarOut().
    void CollectBox() { produce_.CollectBox(); }
    // The sale's coins fly from the truck into the top bar's coin counter.
    void FlyCoinsFromTheTruck() { produce_.FlyCoinsFromTheTruck(); }
    static engine::Vec3 TruckCoinPos() { return {15.f, 1.51f, -32.7f}; }

    // --- earnings ------------------------------------------------------------------------
    // Coins per second of the farm at table laying times (no research, no boosts).
    double GetEarnPerSec() const { return produce_.GetEarnPerSec(); }
    void RefreshEarnPerSec() { produce_.RefreshEarnPerSec(); }
    void OnChickenUpgrade(const MsgPayload& payload);

    // --- snapshot files ------------------------------------------------------------------
    std::string SceneFileName() const { return snapshot_.SceneFileName(); }
    std::string SceneEggFileName() const { return snapshot_.SceneEggFileName(); }
    void SaveData() { snapshot_.SaveData(); }
    void ReadData() { snapshot_.ReadData(); }
    void ReadContent(const SceneData& d) { snapshot_.ReadContent(d); }

    // Quiet removals for objects being destroyed (no messages, nothing refreshed).
    // Any of them means the World is ending, so the farm is no longer saved from here on.
    void Forget(ChickenEntity* entity) {
        snapshot_.Freeze();
        population_.Forget(entity);
    }
    void Forget(Gift* gift) {
        snapshot_.Freeze();
        population_.Forget(gift);
    }
    void Forget(EggBox* box) {
        snapshot_.Freeze();
        produce_.Forget(box);
    }
    void Forget(EggEntity* egg) {
        snapshot_.Freeze();
        produce_.RemoveCoopEgg(egg);
    }
    // The rotation world-space labels take to face the viewer: the main camera's this frame.
    engine::Quat FacingRotation();

    // Money text with the table's magnitude suffixes.
    std::string CoinString(double coin) const { return produce_.CoinString(coin); }
    std::string CoinString(std::string_view prefix, double coin, std::string_view suffix) const {
        return produce_.CoinString(prefix, coin, suffix);
    }

  protected:
    void OnDestroy() override;

  private:
    bool isInit_ = false;
    ChickenPopulation population_;
    FarmProduce produce_;
    FarmSnapshot snapshot_;
    engine::Quat facing_{1, 0, 0, 0};
    int64_t facingFrame_ = -1;
};

}  // namespace game
