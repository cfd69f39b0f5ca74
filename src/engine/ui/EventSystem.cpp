#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// The nearest object at or above `from` with an active component that handles I.
template <class I>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return o;
    }
    return nullptr;
}

// Calls every active handler of I on the object. The list is taken first: a handler may add or
// disable components while it runs.
template <class I, class F>
void Execute(GameObject* object, F&& call) {
    if (!object || object->destroyed()) return;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object->components())
        if (dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
    }
}

std::vector<int> HierarchyPath(const GameObject& object) {
    std::vector<int> path;
    for (const GameObject* o = &object; o; o = o->parent()) path.push_back(o->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// Graphics of a sort group back to front; nested canvases with their own sort order are
// groups of their own and are left out.
void CollectGraphics(GameObject& object, bool isGroupRoot, std::vector<Graphic*>& out) {
    if (!object.activeSelf() || object.destroyed()) return;
    if (!isGroupRoot) {
        if (auto* c = object.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting())
            return;
    }
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
            out.push_back(g);
    for (GameObject* child : object.children()) CollectGraphics(*child, false, out);
}

bool PassesMasks(GameObject& object, Vec2 p, const Camera* camera) {
    for (GameObject* o = &object; o; o = o->parent()) {
        auto* mask = o->GetComponent<RectMask>();
        if (mask && mask->isActiveAndEnabled() && !mask->Contains(p, camera)) return false;
    }
    return true;
}

bool Hits(Graphic& g, Vec2 p, const Camera* camera) {
    if (!g.raycastTarget() || !g.isActiveAndEnabled()) return false;
    RectTransform* rt = g.rectTransform();
    if (!rt) return false;
    GameObject& o = *g.gameObject();
    if (!CanvasGroup::AllowsRaycasts(o)) return false;
    if (!RectangleContainsScreenPoint(*rt, p, camera)) return false;
    if (!PassesMasks(o, p, camera)) return false;
    return g.IsRaycastLocationValid(p);
}

}  // namespace

struct EventSystem::SortGroup {
    Canvas* canvas;
    bool overlay;
    int order;
    std::vector<int> path;
};

EventSystem::EventSystem() : EventSystem(World::Current()) {}

EventSystem::EventSystem(World& world) : world_(&world), input_(&world.Service<Input>()) {
    // Input's own hook was added first (when it was made above), so it has latched the frame.
    hooks_.push_back(world.AddFrameHook(World::Phase::BeforeUpdate, [this](float) { OnFrame(); }));
    hooks_.push_back(
        world.AddFrameHook(World::Phase::AfterLateUpdate, [this](float) { UpdateLayout(); }));
}

EventSystem::~EventSystem() {
    for (int id : hooks_) world_->RemoveFrameHook(id);
}

void EventSystem::SetEnabled(bool on) {
    if (enabled_ == on) return;
    if (!on) Cancel();
    enabled_ = on;
}

void EventSystem::SetDragThreshold(float pixels) {
    dragThreshold_ = std::isfinite(pixels) && pixels >= 0 ? pixels : 10.f;
}

float EventSystem::pixelDragThreshold() const {
    float shortSide = static_cast<float>(std::min(world_->screenWidth(), world_->screenHeight()));
    return dragThreshold_ * std::max(1.f, shortSide / CanvasScaler::kReferenceWidth);
}

void EventSystem::AddCanvas(Canvas* canvas) {
    for (auto& c : canvases_)
        if (c.Get() == canvas) return;
    canvases_.emplace_back(canvas);
    rootsStale_ = true;
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
    rootsStale_ = true;
}

void EventSystem::BuildGroups(std::vector<SortGroup>& out, bool overlaysOnly) {
    out.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (auto& ref : canvases_) {
        Canvas* c = ref.Get();
        if (!c->isActiveAndEnabled()) continue;
        if (!c->isRootCanvas() && !c->overrideSorting()) continue;
        const bool overlay = c->renderMode() == RenderMode::ScreenSpaceOverlay;
        // Overlays sort first by that flag, so leaving the others out keeps their order.
        if (overlaysOnly && !overlay) continue;
        out.push_back({c, overlay, c->sortingOrder(), HierarchyPath(*c->gameObject())});
    }
    std::sort(out.begin(), out.end(), [](const SortGroup& a, const SortGroup& b) {
        if (a.overlay != b.overlay) return !a.overlay;  // overlays on top of the scene's canvases
        if (a.order != b.order) return a.order < b.order;
        return a.path < b.path;
    });
}

void EventSystem::OverlaysInDrawOrder(std::vector<Canvas*>& out) {
    std::vector<SortGroup> groups;
    BuildGroups(groups, true);
    out.clear();
    for (const auto& g : groups) out.push_back(g.canvas);
}

void EventSystem::RaycastAll(Vec2 p, std::vector<Graphic*>& out) {
    out.clear();
    std::vector<SortGroup> groups;
    BuildGroups(groups);
    std::vector<Graphic*> graphics;
    for (size_t gi = groups.size(); gi-- > 0;) {
        const Camera* camera = groups[gi].canvas->eventCamera();
        if (!groups[gi].overlay && !camera) continue;  // no camera sees it
        graphics.clear();
        CollectGraphics(*groups[gi].canvas->gameObject(), true, graphics);
        for (size_t i = graphics.size(); i-- > 0;)
            if (Hits(*graphics[i], p, camera)) out.push_back(graphics[i]);
    }
}

GameObject* EventSystem::Raycast(Vec2 p) {
    std::vector<SortGroup> groups;
    BuildGroups(groups);
    std::vector<Graphic*> graphics;
    for (size_t gi = groups.size(); gi-- > 0;) {
        const Camera* camera = groups[gi].canvas->eventCamera();
        if (!groups[gi].overlay && !camera) continue;
        graphics.clear();
        CollectGraphics(*groups[gi].canvas->gameObject(), true, graphics);
        for (size_t i = graphics.size(); i-- > 0;)
            if (Hits(*graphics[i], p, camera)) return graphics[i]->gameObject();
    }
    return nullptr;
}

bool EventSystem::Scroll(Vec2 screenPoint, Vec2 notches) {
    if (!enabled_) return false;
    for (GameObject* o = Raycast(screenPoint); o; o = o->parent()) {
        auto* scroll = o->GetComponent<ScrollRect>();
        if (!scroll || !scroll->isActiveAndEnabled()) continue;
        // A notch away from the user shows what lies above: the content moves down.
        scroll->ScrollBy(Vec2(-notches.x, -notches.y) * kScrollPixelsPerNotch);
        return true;
    }
    return false;
}

bool EventSystem::IsPointerOverGameObject() {
    return Raycast(input_->mousePosition()) != nullptr;
}

namespace {
void ArrangeGroups(GameObject& object) {
    if (!object.GetComponent<LayoutGroup>()) return;  // the rare object with one
    for (const auto& c : object.components())
        if (auto* group = dynamic_cast<LayoutGroup*>(c.get()); group && group->isActiveAndEnabled())
            group->Arrange();
}
}  // namespace

// Top down, handing each element's rectangle to its children, so one pass is linear. Only
// marked branches are walked: an element is placed again when it was marked, when its parent's
// rectangle changed, or when a branch above it was marked whole (shown, moved, new).
void EventSystem::LayoutTree(GameObject& object, const UiRect* parentRect, Force force,
                             Canvas* root) {
    // Hidden branches (closed windows, pooled items) are placed when they are shown again: they
    // are marked whole then.
    if (object.destroyed() || !object.activeSelf()) return;
    uint8_t marks = object.TakeLayoutMarks();
    if (fullLayout_ || (marks & GameObject::kLayoutTree)) force = Force::Tree;
    auto* rt = object.GetComponent<RectTransform>();
    // A root canvas writes its own Transform when it fits the screen: only its inputs count.
    bool place = force != Force::None ||
                 (root ? (marks & GameObject::kLayoutSelf) || root->RootLayoutStale()
                       : (marks & (GameObject::kLayoutSelf | GameObject::kLayoutMoved)));
    if (place && rt) {
        if (root)
            rt->PlaceSelf(true);
        else
            rt->PlaceWithin(true, parentRect);
    }
    // May resize this element: its rectangle is taken after.
    if (place || (marks & GameObject::kLayoutChild)) ArrangeGroups(object);
    Force below = force == Force::Tree ? Force::Tree : Force::None;
    UiRect own;
    if (rt) {
        own = rt->RectWithin(root ? nullptr : parentRect);
        if (rt->TakeRectChange(own) && below == Force::None) below = Force::Node;
    }
    // Arranging may have marked children just now.
    if (below == Force::None && !((marks | object.layoutMarks()) & GameObject::kLayoutBelow))
        return;
    for (GameObject* child : object.children())
        if (below != Force::None || child->layoutMarks())
            LayoutTree(*child, rt ? &own : nullptr, below, nullptr);
}

void EventSystem::UpdateLayout() {
    laidOutWidth_ = world_->screenWidth();
    laidOutHeight_ = world_->screenHeight();
    if (rootsStale_ || rootsHierarchy_ != world_->hierarchyVersion()) {
        std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
        roots_.clear();
        for (auto& ref : canvases_)
            if (ref->isRootCanvas()) roots_.emplace_back(ref.Get());
        rootsStale_ = false;
        rootsHierarchy_ = world_->hierarchyVersion();
    }
    for (auto& ref : roots_) {
        Canvas* c = ref.Get();
        if (!c) continue;
        GameObject& object = *c->gameObject();
        // The usual frame: nothing in this canvas changed and the screen is as it was.
        if (!fullLayout_ && !object.layoutMarks() && !c->RootLayoutStale()) continue;
        LayoutTree(object, nullptr, Force::None, c);
    }
}

// --- pointer events -------------------------------------------------------------------------

void EventSystem::FillData(Vec2 p) {
    data_.position = p;
    data_.rawPointerPress = rawPress_.Get();
    data_.pointerPress = press_.Get();
    data_.pointerDrag = drag_.Get();
}

void EventSystem::OnFrame() {
    // Setters place elements at once and the pass after the late updates did the rest, so only
    // a new screen size (from the host, between frames) needs a pass before hit-testing.
    if (world_->screenWidth() != laidOutWidth_ || world_->screenHeight() != laidOutHeight_)
        UpdateLayout();
    if (!enabled_) return;
    const auto& events = input_->frameEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const Input::Event& e = events[i];
        switch (e.kind) {
            case Input::Event::Kind::Down:
                Press(e.position);
                break;
            case Input::Event::Kind::Move:
                // One drag step per frame: only the last of a run of moves counts.
                if (i + 1 < events.size() && events[i + 1].kind == Input::Event::Kind::Move) break;
                Move(e.position);
                break;
            case Input::Event::Kind::Up:
                Release(e.position);
                break;
        }
    }
}

void EventSystem::Press(Vec2 p) {
    if (pressed_) Release(lastPosition_);
    pressed_ = true;
    lastPosition_ = p;
    data_ = PointerEventData();
    data_.pressPosition = p;
    data_.eligibleForClick = true;
    GameObject* hit = Raycast(p);
    data_.pointerCurrent = hit;
    rawPress_.Reset(hit);
    press_.Reset();
    drag_.Reset();
    if (!hit) return;
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    press_.Reset(down ? down : FindHandler<IPointerClickHandler>(hit));
    drag_.Reset(FindHandler<IDragHandler>(hit));
    FillData(p);
    Execute<IPointerDownHandler>(down, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    if (GameObject* drag = drag_.Get()) {
        FillData(p);
        Execute<IInitializePotentialDragHandler>(drag, [this](IInitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(data_);
        });
    }
}

void EventSystem::Move(Vec2 p) {
    data_.delta = p - lastPosition_;
    lastPosition_ = p;
    data_.position = p;
    if (!pressed_) return;
    if (!drag_.Get()) return;
    if (!data_.dragging) {
        if (glm::length(p - data_.pressPosition) < pixelDragThreshold()) return;
        data_.dragging = true;
        data_.eligibleForClick = false;
        FillData(p);
        Execute<IBeginDragHandler>(drag_.Get(),
                                   [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // A press on a button inside a scroll view: the button lets go as the view takes over.
        GameObject* press = press_.Get();
        if (press && press != drag_.Get()) {
            FillData(p);
            Execute<IPointerUpHandler>(press,
                                       [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            press_.Reset();
        }
    }
    FillData(p);
    Execute<IDragHandler>(drag_.Get(), [this](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(Vec2 p) {
    data_.delta = p - lastPosition_;
    lastPosition_ = p;
    if (!pressed_) return;
    pressed_ = false;
    GameObject* current = Raycast(p);
    data_.pointerCurrent = current;
    FillData(p);
    GameObject* press = press_.Get();
    Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* clickHandler = current ? FindHandler<IPointerClickHandler>(current) : nullptr;
    if (press && press == clickHandler && data_.eligibleForClick) {
        FillData(p);
        Execute<IPointerClickHandler>(press,
                                      [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging) {
        FillData(p);
        Execute<IEndDragHandler>(drag_.Get(), [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    data_.dragging = false;
    data_.eligibleForClick = false;
    rawPress_.Reset();
    press_.Reset();
    drag_.Reset();
}

void EventSystem::Cancel() {
    if (!pressed_) return;
    data_.eligibleForClick = false;  // a cancelled press never clicks
    Release(lastPosition_);
}

}  // namespace engine
