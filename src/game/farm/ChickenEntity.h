#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/MsgPayload.h"
#include "game/farm/EggEntity.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Image;
class NavAgent;
class Rigidbody;
class Text;
}  // namespace engine

namespace game {

class ChickenData;
class ChickenMgr;
class LocalBindDoubleValue;
class ResearchData;

// What a chicken is doing. Laying progress runs only in the first three.
enum class EnumChickenState { Idle = 0, Walk = 1, Eat = 2, Birth = 3, Merge = 4, RunToCoop = 5 };

std::string_view EnumTypeName(EnumChickenState);
std::string_view ToString(EnumChickenState value);  // "" for an unnamed value
bool TryParse(std::string_view text, EnumChickenState& out);

// One chicken on the farm (or the model in the new-chicken window, with coop false): idles,
// wanders inside the coop, pecks, lays when its timer fills, runs in after hatching, and
// freezes while dragged.
class ChickenEntity : public engine::Component {
  public:
    static constexpr float BirthTime = 0.8f;
    static constexpr float EatTime = 1.0f;
    static constexpr float MoveSpeed = 0.5f;
    static constexpr float RunSpeed = 0.65f;
    static constexpr float RunTimeout = 20.f;
    static constexpr float WalkTimeout = 5.f;
    // In the chicken's own space: where the egg appears and where it lands.
    static engine::Vec3 EggBonePosOffset() { return {0.f, 0.42f, -0.456f}; }
    static engine::Vec3 EggDropOffset() { return {0.f, 0.f, -0.456f}; }
    // Merges ever made ("total merge count"), one value per World.
    static LocalBindDoubleValue& MergeCount();

    // Prepares a chicken taken from the pool.
    void Init(ChickenData* data, bool coop);
    void ChangeState(EnumChickenState toState);

    ChickenData* Data() const { return data_; }
    int Type() const;
    EnumChickenState ChickenState() const { return state_; }
    float timer() const { return timer_; }
    float layTimer() const { return layTimer_; }
    void SetLayTimer(float seconds) { layTimer_ = seconds; }
    float idleInter() const { return idleInter_; }
    int canLayCount() const { return canLayCount_; }
    bool isLayEggState() const { return isLayEggState_; }
    bool inCoop() const { return inCoop_; }
    const engine::Vec3& targetPos() const { return targetPos_; }
    // Its eggs still lying on the floor.
    const std::vector<engine::Ref<EggEntity>>& layEggList() const { return layEggList_; }
    bool CanLayEgg() const { return static_cast<int>(layEggList_.size()) < canLayCount_; }
    // A farm chicken standing inside the coop.
    bool CanDrag() const;

    // Drag input: frozen (Merge) while dragged, back to Idle when dropped.
    void Drag(bool isDrag);
    // A hatchling runs from the gate to target; it can be neither hit nor dragged on the way.
    void RunToCoop(const engine::Vec3& target);
    void EnableCollider(bool enable);
    void EnableCircle(bool active);

    // Two of a type below the highest merge; this one stands, other was dropped on it.
    bool CanMerge(const ChickenEntity* other) const;
    bool Merge(ChickenEntity* other);

    // Leaves the farm: off the population, back to the pool. Its eggs stay on the floor.
    void Clear();
    // Sold in the trash.
    void Delete() { Clear(); }

    void OnChickenLevelUp(const int& level);
    // (true, dragged chicken) when a drag starts, (false) when it ends.
    void OnMergeChicken(const MsgPayload& payload);
    void OnEggCollect(EggEntity* egg);

    void TryWalk();
    // True when a walk started; otherwise the chicken turns in place (or, before the first
    // merge, stands still).
    bool DoWalk(float length);
    void LayEgg();
    void LayEggOver();

    engine::GameObject* layEggUI() const { return layEggUI_.Get(); }
    engine::GameObject* selectCircle() const { return circle_.Get(); }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void FindParts();
    void RefreshLayDisplay();
    void JustPosAndRot();
    void RotateToUp();
    void TurnInPlace(float yDegrees);
    void CreateLayDisplay();
    void CreateCircle();
    void Forget();

    ChickenData* data_ = nullptr;
    EnumChickenState state_ = EnumChickenState::Idle;
    float timer_ = 0;
    float idleInter_ = 0;
    float layTimer_ = 0;
    int canLayCount_ = 1;
    bool isLayEggState_ = true;
    bool inCoop_ = false;
    bool listening_ = false;
    engine::Vec3 targetPos_{0, 0, 0};
    std::vector<engine::Ref<EggEntity>> layEggList_;
    ResearchData* layRateResearchData_ = nullptr;

    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Collider> collider_;
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::NavAgent> agent_;
    engine::Ref<engine::GameObject> shadow_;
    engine::Ref<engine::GameObject> layEggUI_;
    engine::Ref<engine::Image> fill_;
    engine::Ref<engine::Animator> fillAnim_;
    engine::Ref<engine::Text> txtLevel_;
    engine::Ref<engine::GameObject> progress_;
    engine::Ref<engine::GameObject> progressBg_;
    engine::Ref<engine::GameObject> circle_;
    engine::Ref<ChickenMgr> mgr_;
    engine::Tween turn_;
    bool fillShown_ = false;
    bool walkAnim_ = false;
    float lastFill_ = -1.f;
};

}  // namespace game
