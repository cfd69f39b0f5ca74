#pragma once

#include <cstdint>
#include <vector>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Input;
class World;
struct UiRect;

// What a pointer handler is told. Objects are those of the current press; null when gone.
struct PointerEventData {
    Vec2 position{0, 0};                    // screen pixels, origin bottom left
    Vec2 delta{0, 0};                       // since the last event of this press
    Vec2 pressPosition{0, 0};               // where the press began
    GameObject* pointerCurrent = nullptr;   // the element under the pointer now
    GameObject* rawPointerPress = nullptr;  // the element hit by the press
    GameObject* pointerPress = nullptr;     // the object that took the press
    GameObject* pointerDrag = nullptr;      // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

// Pointer handlers. A press goes to the hit element or its nearest ancestor that handles it,
// and every active handler component on that object hears it.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// At the press, to the object that would take a drag (a scroll view stops its glide).
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// The world's pointer: each frame, before components update, it lays out the canvases and turns
// the frame's pointer input into events on interface elements.
//
// Hit test: the topmost graphic with raycastTarget under the point, overlay canvases above
// world-space ones, then by canvas sort order, then in hierarchy order (children over their
// parent, later siblings over earlier). Opacity groups that do not block raycasts hide their
// elements, clipping masks hide what lies outside them, and a graphic's own
// IsRaycastLocationValid has the last word.
//
// A press goes to the nearest handler of presses (or, failing that, of clicks) at or above the
// hit element. Moving the pointer further than the drag threshold from the press starts a drag
// on the nearest drag handler; from then on there is no click. The release always reaches the
// object that took the press: at once when the drag went to another object, else at the
// release. A click follows the release when the release lands on the same click handler.
class EventSystem {
  public:
    EventSystem();  // for the current world
    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Every button click of this world, after the button's own handlers (for its sound).
    Callback<> onButtonClick;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // The topmost element that takes raycasts under a screen point; null when none.
    GameObject* Raycast(Vec2 screenPoint);
    // All of them, topmost first.
    void RaycastAll(Vec2 screenPoint, std::vector<Graphic*>& out);
    // Whether the pointer is over an interface element now.
    bool IsPointerOverGameObject();
    // A mouse wheel turned over screenPoint by notches (x right, y away from the user): the
    // nearest scroll view at or above the element there scrolls. False when there is none.
    bool Scroll(Vec2 screenPoint, Vec2 notches);
    static constexpr float kScrollPixelsPerNotch = 80.f;

    // Drag threshold in pixels on a 750-pixel-wide screen; larger screens scale it up.
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels);
    float pixelDragThreshold() const;

    bool pointerPressed() const { return pressed_; }
    bool dragging() const { return data_.dragging; }
    GameObject* pressedObject() const { return press_.Get(); }

    // Places the canvases and their elements (screen fit, anchors, layout groups) where anything
    // changed since the last pass. Runs after the late updates, for the renderer, and before the
    // pointer events when the screen size changed.
    void UpdateLayout();
    // For tests and debugging: every pass places every element, as a check on the marks.
    void SetFullLayout(bool on) { fullLayout_ = on; }
    // The screen-overlay canvases back to front, as the renderer draws them over the scene (the
    // last one is on top). Canvases in the scene are drawn with it, by depth.
    void OverlaysInDrawOrder(std::vector<Canvas*>& out);

    // Internal: canvases announce themselves while enabled.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

  private:
    struct SortGroup;
    void OnFrame();
    void Press(Vec2 p);
    void Move(Vec2 p);
    void Release(Vec2 p);
    void Cancel();
    void FillData(Vec2 p);
    void BuildGroups(std::vector<SortGroup>& out, bool overlaysOnly = false);
    // Node: place this element (its parent's rectangle changed); Tree: and all below it.
    enum class Force : uint8_t { None, Node, Tree };
    void LayoutTree(GameObject& object, const UiRect* parentRect, Force force, Canvas* root);

    World* world_;
    Input* input_;
    std::vector<int> hooks_;
    bool enabled_ = true;
    float dragThreshold_ = 10;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Canvas>> roots_;  // the root canvases among them, kept until either changes
    bool rootsStale_ = true;
    uint64_t rootsHierarchy_ = 0;
    bool fullLayout_ = false;
    int laidOutWidth_ = -1, laidOutHeight_ = -1;  // screen size at the last layout pass

    bool pressed_ = false;
    Vec2 lastPosition_{0, 0};
    PointerEventData data_;
    Ref<GameObject> rawPress_, press_, drag_;
};

}  // namespace engine
