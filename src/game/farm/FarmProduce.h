#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/Physics.h"
#include "game/core/ToolFormat.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ChickenMgr;
class EggBox;
class EggEntity;
class RefDataMgr;

// What the farm earns: the eggs on the coop floor, the open and the packed egg boxes, the
// truck's pay-out and the earnings texts. Owned by ChickenMgr, which answers for it.
class FarmProduce {
  public:
    explicit FarmProduce(ChickenMgr& owner);
    ~FarmProduce();

    void InitUnits(const RefDataMgr& refs);
    // The earnings texts under "eggCashCountUI".
    void FindTexts(engine::GameObject& root);
    // The pile spots under "boxs" and the open box "EggBox" (a pooled one when it is missing).
    void FindBoxes(engine::GameObject& root);

    const std::vector<EggEntity*>& CoopEggList() const { return coopEggs_; }
    EggEntity* CreateCoopEgg(int type, double value, const engine::Vec3& pos,
                             const engine::Vec3& rot);
    void RemoveCoopEgg(EggEntity* egg);
    void SlideCollectEgg(const engine::Vec2& screenPos);
    void DoCollectEgg(EggEntity* egg);
    float GetCollectRadius() const;
    void OnStartAutoCollect(double added);

    EggBox* curEggBox() const { return curEggBox_.Get(); }
    std::vector<EggBox*>& eggBoxList() { return eggBoxList_; }
    const std::vector<engine::Ref<engine::GameObject>>& eggPosList() const { return eggPosList_; }
    void TryPackBox();
    void PackCurEggBox();
    engine::Transform* GetBoxPos(int index) const;
    double GetAllBoxValue() const;
    void RefreshBoxValue();
    double beyondMaxEggValue() const { return beyondMaxEggValue_; }
    void SetBeyondMaxEggValue(double value) { beyondMaxEggValue_ = value; }
    void CollectBox();
    void FlyCoinsFromTheTruck();

    double GetEarnPerSec() const;
    void RefreshEarnPerSec();

    void Forget(EggBox* box);

    std::string CoinString(double coin) const;
    std::string CoinString(std::string_view prefix, double coin, std::string_view suffix) const;

    // Eggs collected from the floor and still flying into the box.
    const std::vector<engine::Ref<EggEntity>>& flyingEggs() const { return flying_; }
    // A saved boxed egg put straight into the open box (packing it when full). False without
    // an "Egg_{type}" template.
    bool RestoreBoxedEgg(int type, double value);

  private:
    void ArriveInBox(EggEntity* egg);
    void PutInBox(EggEntity* egg);

    ChickenMgr& owner_;
    std::vector<EggEntity*> coopEggs_;
    std::vector<engine::Ref<EggEntity>> flying_;
    engine::Ref<EggBox> curEggBox_;
    std::vector<engine::Ref<engine::GameObject>> eggPosList_;
    std::vector<EggBox*> eggBoxList_;
    std::vector<engine::RaycastHit> eggHits_;
    double beyondMaxEggValue_ = 0;
    engine::Ref<engine::Text> txtBoxValue_;
    engine::Ref<engine::Text> txtEarnPerSec_;
    tool::UnitTable units_;
};

}  // namespace game
