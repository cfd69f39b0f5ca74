#pragma once

#include <string>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

// A scroll view: dragging moves the content inside the viewport (its own rectangle unless one
// is set) along the allowed axes. Released, it glides on with the drag's speed and slows down
// (inertia, decelerationRate is the share of speed kept per second), and an Elastic view pulls
// content dragged past its edges back in. normalizedPosition is 0 at the left / bottom end and 1
// at the right / top end; onValueChanged hears it after every frame in which the content moved.
// Runs on unscaled time.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    Callback<Vec2> onValueChanged;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content);
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType t) { movementType_ = t; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float seconds);
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate);

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vec2(0); }
    bool isDragging() const { return dragging_; }
    // Moves the content by delta (reference pixels, y up) as a mouse wheel does: at once,
    // stopping any glide, and never past the ends. Ignored while a finger drags the list.
    void ScrollBy(Vec2 delta);

    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Load(const nlohmann::json& values) override;

  protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct Bounds {
        Vec2 min{0, 0}, max{0, 0};
        Vec2 size() const { return max - min; }
    };
    bool UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    void SetNormalizedAxis(int axis, float value);
    bool LocalCursor(const PointerEventData& e, Vec2& local);
    Vec2 NormalizedFromBounds() const;

    Ref<RectTransform> content_, viewport_;
    std::string contentPath_, viewportPath_;
    bool horizontal_ = false;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Bounds viewBounds_, contentBounds_;
    Vec2 velocity_{0, 0};
    bool dragging_ = false;
    Vec2 pointerStart_{0, 0};
    Vec2 contentStart_{0, 0};
    bool hasPrevious_ = false;
    Vec2 previousPosition_{0, 0};
    Bounds previousView_, previousContent_;
};

}  // namespace engine
