#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class Camera;
class GameObject;

// An axis-aligned rectangle: x, y is the bottom-left corner.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const UiRect&) const = default;
};

// The layout of an interface element inside its parent's rectangle. It sits beside the
// object's Transform and drives the Transform's local x and y, so children follow their parent
// (the local z, rotation and scale stay the Transform's own). Moving the Transform directly (a
// tween of the local position) is read back as a new anchored position.
//
// The anchors are fractions of the parent rectangle; the element's size is the span between
// them plus sizeDelta; its pivot is placed at anchoredPosition from the anchor point (the
// pivot's share of the way between the anchors). An element whose parent has no RectTransform
// keeps its Transform's placement: its anchored position is the local x, y.
class RectTransform : public Component {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vec2& anchorMin() const { return anchorMin_; }
    const Vec2& anchorMax() const { return anchorMax_; }
    const Vec2& pivot() const { return pivot_; }
    const Vec2& sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;

    void SetAnchorMin(const Vec2& v);
    void SetAnchorMax(const Vec2& v);
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& v);
    void SetSizeDelta(const Vec2& v);
    void SetAnchoredPosition(const Vec2& v);
    // The size along one axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in this element's own space (the pivot at the origin).
    UiRect rect() const;
    // The same given the parent's rectangle (null: the parent has none), for a reader that
    // walks down the tree and knows it already.
    UiRect RectWithin(const UiRect* parent) const;
    Vec2 size() const { return rect().size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right. Under a screen
    // overlay canvas world space is screen pixels.
    std::array<Vec3, 4> GetWorldCorners();
    std::array<Vec3, 4> GetLocalCorners() const;

    // The RectTransform of the parent object, if it has one.
    RectTransform* parentRect() const;
    // The nearest canvas at or above this element; null outside any canvas.
    Canvas* canvas() const;

    // Places this element and everything below it again (after a parent change, say).
    void Apply();
    // Places this element's ancestors and itself, topmost first: callers that read world
    // positions right after changing the hierarchy use it.
    void SyncChain();

    void Load(const nlohmann::json& values) override;

    // Internal: the canvas sets the size of its own root rectangle.
    void SetDrivenSize(const Vec2& size);

  protected:
    // Its parent is placed before it, and its children after it.
    void Awake() override;
    void OnDestroy() override;

  private:
    friend class EventSystem;
    // A setter changed it: mark it for the layout pass and place it and its children now.
    void Changed();
    // The layout pass: whether the rectangle differs from the one the last pass left.
    bool TakeRectChange(const UiRect& now);
    // readBack: take a direct move of the Transform as a new anchored position first.
    void PlaceSelf(bool readBack);
    // The same, given the parent's rectangle (null: the parent has none).
    void PlaceWithin(bool readBack, const UiRect* parent);
    static void PlaceTree(GameObject& object);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_{0, 0};
    // What PlaceSelf last wrote into the Transform, and the anchor point it used.
    bool driving_ = false;
    Vec2 applied_{0, 0};
    Vec2 appliedRef_{0, 0};
    bool laidOut_ = false;
    UiRect laidRect_;
};

// Screen-point helpers. The camera is the canvas's event camera (Canvas::eventCamera): null
// for screen overlay canvases, where screen pixels are world units.
bool RectangleContainsScreenPoint(RectTransform& rect, Vec2 screenPoint,
                                  const Camera* camera = nullptr);
// The point in the element's own space (pivot at the origin) under a screen point.
bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec2& localPoint);
// The world point on the element's plane under a screen point.
bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec3& worldPoint);

}  // namespace engine
