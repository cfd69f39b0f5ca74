#pragma once

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"
#include "game/farm/EnumWorkerState.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Image;
class NavAgent;
class Text;
}  // namespace engine

namespace game {

class EggBox;
class WorkerData;

// A walking farm hand on a pooled "Worker" object: it looks for eggs on the coop floor, picks
// up what lies around it, carries the eggs in its own box to the packing spot, empties the box
// into the farm's open box, rests on its own spot and starts again.
class Worker : public engine::Component {
  public:
    static constexpr float PickTime = 3;
    static constexpr float BoxingTime = 2;  // also how often an idle worker looks for eggs
    static constexpr float RestTime = 10;
    static constexpr float PickRadius = 1.2f;
    static constexpr int MaxHits = 100;
    static constexpr engine::Vec3 BoxPos{11.76f, 0.0f, -32.8f};
    // Rest spots run from here one unit further in -z per worker Id.
    static constexpr engine::Vec3 RestPos{8.6f, 0.0f, -33.8f};

    ~Worker() override;

    void Init(WorkerData& data);
    void SetSkin(int index);
    void ChangeState(EnumWorkerState toState);
    void TryToPickEgg();
    void TryPick();
    void PickOver();
    void WalkToBox();
    void StartBoxing();
    // Called by the carried box once its eggs are in the farm's box.
    void BoxingOver();
    void RestOver();
    void RefreshCollectValue();
    void OnLevelUp(WorkerData* data);

    int Index() const;
    WorkerData* Data() const { return data_; }
    EnumWorkerState WorkerState() const { return state_; }
    float timer() const { return timer_; }
    const engine::Vec3& targetPos() const { return targetPos_; }
    EggBox* eggBox() const { return eggBox_.Get(); }
    const std::vector<engine::Ref<engine::GameObject>>& skin() const { return skin_; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void WalkTo(const engine::Vec3& target);
    // Eggs within the pick radius; the results are in hits_.
    int QueryEggs();
    bool HasEggToPick() const;

    WorkerData* data_ = nullptr;
    EnumWorkerState state_ = EnumWorkerState::Idle;
    float timer_ = 0;
    engine::Vec3 targetPos_{0, 0, 0};
    engine::Ref<engine::NavAgent> agent_;
    engine::Ref<engine::Animator> animator_;
    std::vector<engine::Ref<engine::GameObject>> skin_;
    engine::Ref<EggBox> eggBox_;
    std::array<engine::Collider*, MaxHits> hits_{};
    engine::Ref<engine::GameObject> progress_;
    engine::Ref<engine::Image> imgFill_;
    engine::Ref<engine::Text> txtValue_;
    engine::Tween fillTween_;
    int eggMask_ = 0;
};

}  // namespace game
