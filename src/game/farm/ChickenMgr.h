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
#include "game/core/ToolFormat.h"
#include "game/farm/SceneData.h"

namespace engine {
class Collider;
class GameObject;
class Text;
class Transform;
struct RaycastHit;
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

// The farm's population and produce: the per-type records, the chickens standing on the farm,
// the hatchlings waiting to be created, the gift boxes lying about, the eggs on the coop floor,
// the open and the packed egg boxes, the earnings texts, and the two snapshot files. A scene
// component found on the farm scene's "ChickenMgr" object (children "HousePos", "boxs",
// "EggBox", "eggCashCountUI").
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

    // --- records and settings -----------------------------------------------------------
    int LevelUpCount() const { return levelUpCount_; }
    // Stores the setting at once, then tells OnLevelUpCountChange.
    void SetLevelUpCount(int value);
    void ChangeLevelUpCount(int count) { SetLevelUpCount(count); }
    engine::Callback<int> OnLevelUpCountChange;

    LocalBindIntValue& HighestType() { return *highestType_; }
    LocalBindIntValue& TotalCreateChickenCount() { return *totalCreateChickenCount_; }
    LocalBindBoolValue& hasCreateDefChicken() { return *hasCreateDefChicken_; }

    ChickenData* GetChickenData(int type) const;
    HatchData* GetHatchData(int type) const;
    const std::vector<std::unique_ptr<ChickenData>>& chickenDataList() const {
        return chickenDataList_;
    }
    const std::vector<std::unique_ptr<HatchData>>& HatchDataList() const { return hatchDataList_; }

    // --- population ---------------------------------------------------------------------
    const std::vector<ChickenEntity*>& allChickenEntityList() const { return chickens_; }
    const std::vector<int>& readyToCreateChicken() const { return readyToCreate_; }
    const std::vector<Gift*>& giftList() const { return gifts_; }
    // Spawn spots: the children of "HousePos", in child order (shuffled by GetCreatePos).
    const std::vector<engine::Ref<engine::GameObject>>& createPosList() const {
        return createPosList_;
    }

    // Chickens on the farm + waiting hatchlings + unopened gifts.
    int ChickenCount() const;
    bool HasChicken() const { return ChickenCount() > 0; }
    // ChickenCount reached the current coop's capacity (true without a coop).
    bool IsChickenFull() const;
    // The type the buy button offers.
    int BaseType() const;
    float GetNewChickenProgress() const;

    // A chicken at pos with Euler angles rot; no capacity test. Null for a type above 20 (or
    // without a record or template).
    ChickenEntity* CreateChicken(int type, const engine::Vec3& pos, const engine::Vec3& rot);
    // A hatchling at the gate running into the coop; null when full.
    ChickenEntity* CreateChicken(int type);
    void RemoveChicken(ChickenEntity* entity);
    // The first count chickens of a type, in farm order.
    void GetChickenEntity(std::vector<ChickenEntity*>& list, int count, int type) const;
    // A free spawn spot (null when the scene has none).
    engine::Transform* GetCreatePos();
    // Where GetCreatePos points, or the coop's middle when the scene has no spot.
    engine::Vec3 GetCreatePosition();

    void ReadyHatchChicken(int type);
    void HatchChicken();

    void CreateFreeChickenBox();
    void OpenFreeChickenBox(Gift* gift);
    float freeChickenTimer() const { return freeChickenTimer_; }
    float freeInter() const { return freeInter_; }

    // --- eggs ----------------------------------------------------------------------------
    // Oldest first.
    const std::vector<EggEntity*>& CoopEggList() const { return coopEggs_; }
    bool HasEggToPick() const { return !coopEggs_.empty(); }
    // A pooled "Egg_{type}" on the floor; the oldest egg is dropped (and paid with the next
    // truck) when the floor would hold more than 350. Null for a type without a template.
    EggEntity* CreateCoopEgg(int type, double value, const engine::Vec3& pos,
                             const engine::Vec3& rot);
    void RemoveCoopEgg(EggEntity* egg);
    // Collects every egg the finger's sphere sweeps over.
    void SlideCollectEgg(const engine::Vec2& screenPos);
    // Flies a collected egg into the open box.
    void DoCollectEgg(EggEntity* egg);
    float GetCollectRadius() const;
    // The auto-collect boost was started or extended: everything on the floor is collected.
    void OnStartAutoCollect(double added);

    // --- boxes ---------------------------------------------------------------------------
    EggBox* curEggBox() const { return curEggBox_.Get(); }
    // Packed boxes waiting for the truck, in packing order. The truck cycle takes them.
    std::vector<EggBox*>& eggBoxList() { return eggBoxList_; }
    // Pile spots: the children of "boxs", in child order.
    const std::vector<engine::Ref<engine::GameObject>>& eggPosList() const { return eggPosList_; }
    void TryPackBox();
    void PackCurEggBox();
    // The pile spot for index; surplus boxes share the last spot. Null without spots.
    engine::Transform* GetBoxPos(int index) const;
    double GetAllBoxValue() const;
    void RefreshBoxValue();
    // Value of eggs dropped at the floor limit, paid with the next truck that takes a box.
    double beyondMaxEggValue() const { return beyondMaxEggValue_; }
    void SetBeyondMaxEggValue(double value) { beyondMaxEggValue_ = value; }
    // The truck has reached the loading spot: packs the open box and hands the pile (nine
    // boxes at most; the rest leave unpaid) to the truck through SceneMgr::PutToCar(EggBox*),
    // then sends it off with SceneMgr::CarOut(). Defined in ChickenMgr.cpp.
    void CollectBox();
    // The sale's coins fly from the truck into the top bar's coin counter.
    void FlyCoinsFromTheTruck();
    static engine::Vec3 TruckCoinPos() { return {15.f, 1.51f, -32.7f}; }

    // --- earnings ------------------------------------------------------------------------
    // Coins per second of the farm at table laying times (no research, no boosts).
    double GetEarnPerSec() const;
    void RefreshEarnPerSec();
    void OnChickenUpgrade(const MsgPayload& payload);

    // --- snapshot files ------------------------------------------------------------------
    // Paths in the data folder; empty when the World has no data folder.
    std::string SceneFileName() const;
    std::string SceneEggFileName() const;
    void SaveData();
    void ReadData();
    void ReadContent(const SceneData& d);
    void OnShutDown(const MsgPayload& payload);

    // Quiet removals for objects being destroyed (no messages, nothing refreshed).
    void Forget(ChickenEntity* entity);
    void Forget(Gift* gift);
    void Forget(EggBox* box);
    // The rotation world-space labels take to face the viewer: the main camera's this frame.
    engine::Quat FacingRotation();

    // Money text with the table's magnitude suffixes.
    std::string CoinString(double coin) const;
    std::string CoinString(std::string_view prefix, double coin, std::string_view suffix) const;

  protected:
    void OnDestroy() override;

  private:
    void FindSceneParts();
    void CreateDefaultChickens();
    // The first lesson, 1.2 s from now.
    void ScheduleMergeGuide();
    void AddChickenCount(int delta);
    void SendCountChange();
    EggEntity* TakeEggObject(int type);
    void ArriveInBox(EggEntity* egg);

    bool isInit_ = false;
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
    float freeInter_ = kFirstGiftInter;

    std::vector<EggEntity*> coopEggs_;
    engine::Ref<EggBox> curEggBox_;
    std::vector<engine::Ref<engine::GameObject>> eggPosList_;
    std::vector<EggBox*> eggBoxList_;
    std::vector<engine::RaycastHit> eggHits_;
    double beyondMaxEggValue_ = 0;
    engine::Ref<engine::Text> txtBoxValue_;
    engine::Ref<engine::Text> txtEarnPerSec_;
    engine::Ref<engine::GameObject> packSpot_;

    tool::UnitTable units_;
    engine::Quat facing_{1, 0, 0, 0};
    int64_t facingFrame_ = -1;
    bool warnedNoDataFolder_ = false;
};

}  // namespace game
