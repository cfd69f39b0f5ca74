#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Singleton.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class ChickenEntity;

// The player's finger on the farm, riding on the control window's full-screen clear element.
// A press on a chicken standing in the coop lifts it: while it is dragged a marker under it
// turns yellow over a twin it can merge with and red over any other chicken, and an arrow
// points to the nearest twin; the release merges, puts the chicken down, sells it in the trash
// or sends it back. A press anywhere else draws the finger trail and collects the eggs the
// finger passes over; a tap opens a gift box.
class InputProxy : public SingletonComponent<InputProxy>,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
  public:
    static constexpr float CheckChickenRadius = 0.5f;  // hover and drop test around the finger
    static constexpr float MaxTwoChickenDis = 1.5f;    // the merge arrow is full size from here
    static constexpr float kPickRadius = 0.2f;
    static constexpr float kLiftHeight = 0.7f;
    static constexpr float kLiftTime = 0.1f;
    static constexpr float kRayLength = 1000.f;
    static constexpr int kHitCount = 20;
    static constexpr float kMarkerHeight = 0.02f;
    static constexpr float kArrowHeight = 0.1f;
    static constexpr float kArrowShowFrom = 0.3f;  // of the full size
    static constexpr float kMergeMarkerScale = 1.5f;

    // Once, when the control window builds its controls: the marker, the arrow, the trail.
    void Init();
    // Whenever the control window opens.
    void Open();

    // Press, drag step, release and tap, at the finger's screen point (origin bottom left).
    void CheckDrag(const engine::Vec2& screenPos);
    void DragStep(const engine::Vec2& screenPos);
    void CheckDropMerge(const engine::Vec2& screenPos);
    void Tap(const engine::Vec2& screenPos);
    // The chicken a press there would lift (the camera may see a tall one in front of the
    // floor point under the finger), or none.
    ChickenEntity* ChickenToLift(const engine::Vec2& screenPos) const;

    // The marker lies flat on the floor under pos.
    void SetSelectPos(const engine::Vec3& pos);
    void SetSelectColor(const engine::Color& c);
    // Puts the trail under the finger.
    void RefreshTrail(const engine::Vec2& screenPos);
    void ShowDelete(bool show);
    bool IsDeletePos(const engine::Vec3& pos) const;

    // What a drag holds, for windows and tests.
    ChickenEntity* target() const;
    ChickenEntity* canMerge() const;
    ChickenEntity* lastToMerge() const;
    bool isDrag() const { return isDrag_; }
    const engine::Vec3& oriPos() const { return oriPos_; }
    const engine::Vec3& oriRot() const { return oriRot_; }
    engine::GameObject* goSelect() const { return goSelect_.Get(); }
    engine::GameObject* goArrow() const { return goArrow_.Get(); }
    engine::GameObject* tranTrail() const;
    // The marker's tint (clear when it has no circle).
    engine::Color selectColor() const;

    void OnPointerDown(engine::PointerEventData& e) override { CheckDrag(e.position); }
    void OnPointerUp(engine::PointerEventData& e) override { CheckDropMerge(e.position); }
    void OnPointerClick(engine::PointerEventData& e) override { Tap(e.position); }
    void OnDrag(engine::PointerEventData& e) override { DragStep(e.position); }
    void OnEndDrag(engine::PointerEventData&) override {}

  protected:
    // Leaving the farm mid-drag: the release would never come, so the chicken goes back.
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct Candidate {
        ChickenEntity* chicken = nullptr;
        int hitCount = 0;  // anything on the chicken layer under the finger
    };

    engine::Camera* MainCamera() const;
    bool FingerRay(const engine::Vec2& screenPos, engine::Ray& ray) const;
    bool FloorPoint(const engine::Ray& ray, engine::Vec3& point) const;
    ChickenEntity* ChickenToLift(const engine::Ray& ray) const;
    // The chicken under the finger: the first twin of the dragged one, else the last chicken of
    // another type.
    Candidate FindCandidate(const engine::Vec2& screenPos);
    ChickenEntity* NearestTwin(ChickenEntity* chicken);
    void RefreshArrow(ChickenEntity* chicken);
    void SendBack(ChickenEntity* chicken) const;
    void ShowSelect(bool show);
    void ShowTrail(bool show);
    void ShowArrow(bool show);
    // Ends a drag that lost its release: the chicken back where it was picked up.
    void CancelDrag();
    static int Mask(const char* layer);

    engine::Ref<ChickenEntity> target_;
    engine::Vec3 offset_{0, 0, 0};
    engine::Vec3 oriPos_{0, 0, 0};
    engine::Vec3 oriRot_{0, 0, 0};
    std::vector<engine::RaycastHit> hits_;
    bool isDrag_ = false;
    engine::Ref<engine::GameObject> goSelect_;
    engine::Ref<engine::GameObject> imgColor_;
    engine::Ref<engine::RectTransform> tranTrail_;
    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<ChickenEntity> lastToMerge_;
    engine::Ref<engine::GameObject> goArrow_;
    engine::Ref<ChickenEntity> canMerge_;
    std::vector<ChickenEntity*> list_;
    engine::Tween lift_;
    bool inited_ = false;
};

}  // namespace game
