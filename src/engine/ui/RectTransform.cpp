/*
 * Computes element rectangles from anchors, drives the Transform's local position from them, and
 * maps screen points onto elements. Most setters store a value, mark the object for the layout
 * pass and place the subtree at once through Changed and Apply. PlaceWithin does the placing and
 * remembers what it wrote, so that a later direct move of the Transform can be told apart and
 * turned into an anchored position. The screen-point helpers share HitFractions, which brings the
 * ancestors' placement up to date before it reads corners.
 */
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vec2 RectTransform::anchoredPosition() const {
    const Vec3& lp = transform().localPosition();
    if (driving_) {
        // Untouched since we placed it: the stored value is exact.
        if (lp.x == applied_.x && lp.y == applied_.y) return anchoredPosition_;
        // Something moved the Transform since. With an anchor point of (200, 100) and a local
        // position now at (250, 100), the answer is (50, 0).
        return Vec2(lp.x, lp.y) - appliedRef_;
    }
    if (!parentRect()) return Vec2(lp.x, lp.y);
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(const Vec2& v) {
    anchorMin_ = v;
    Changed();
}

void RectTransform::SetAnchorMax(const Vec2& v) {
    anchorMax_ = v;
    Changed();
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetPivot(const Vec2& v) {
    pivot_ = v;
    Changed();
}

void RectTransform::SetSizeDelta(const Vec2& v) {
    sizeDelta_ = v;
    Changed();
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
    anchoredPosition_ = v;
    gameObject()->MarkLayout(GameObject::kLayoutSelf);
    if (!parentRect()) {
        Vec3 lp = transform().localPosition();
        // With no parent rectangle the Transform itself holds the position; z is kept.
        transform().SetLocalPosition({v.x, v.y, lp.z});
        return;
    }
    // No read-back here: a pending direct move of the Transform would overwrite the value just
    // set. The children need no placing, because the rectangle's size is unchanged.
    PlaceSelf(false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vec2 parentSize(0);
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    // The anchors' span already supplies part of the size. With anchors 0 and 1, a parent of 300
    // and a wanted size of 250, sizeDelta becomes -50. Without a parent rectangle it is the size
    // itself.
    sizeDelta_[i] = size - (anchorMax_[i] - anchorMin_[i]) * parentSize[i];
    Changed();
}

void RectTransform::SetDrivenSize(const Vec2& size) {
    sizeDelta_ = size;
    // The fields are set without Changed, which on a root canvas would lead through PlaceSelf into
    // LayoutRoot.
    anchorMin_ = anchorMax_ = pivot_ = Vec2(0.5f);
}

UiRect RectTransform::rect() const {
    if (RectTransform* p = parentRect()) {
        // Recurses up to the topmost connected rectangle, so the cost grows with depth. Code that
        // already knows the parent's rectangle can call RectWithin.
        UiRect pr = p->rect();
        return RectWithin(&pr);
    }
    return RectWithin(nullptr);
}

UiRect RectTransform::RectWithin(const UiRect* parent) const {
    Vec2 parentSize = parent ? parent->size() : Vec2(0);
    Vec2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
    // Puts the pivot at the origin: a size of (200, 100) with pivot (0.5, 0) starts at (-100, 0).
    Vec2 min = -pivot_ * size;
    return {min.x, min.y, size.x, size.y};
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    UiRect r = rect();
    return {Vec3(r.x, r.y, 0), Vec3(r.x, r.y + r.height, 0), Vec3(r.x + r.width, r.y + r.height, 0),
            Vec3(r.x + r.width, r.y, 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() {
    // Without this the matrix could still hold positions from before a change to an ancestor.
    SyncChain();
    std::array<Vec3, 4> corners = GetLocalCorners();
    Mat4 m = transform().LocalToWorldMatrix();
    for (auto& c : corners) c = Vec3(m * Vec4(c, 1.f));
    return corners;
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject()->parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

void RectTransform::PlaceSelf(bool readBack) {
    // A root canvas lays out its own rectangle, so the anchors are not applied to it.
    if (Canvas* own = gameObject()->GetComponent<Canvas>(); own && own->isRootCanvas()) {
        own->LayoutRoot();
        driving_ = false;
        return;
    }
    RectTransform* parent = parentRect();
    if (!parent) {
        driving_ = false;
        return;
    }
    UiRect pr = parent->rect();
    PlaceWithin(readBack, &pr);
}

void RectTransform::PlaceWithin(bool readBack, const UiRect* parent) {
    if (!parent) {
        driving_ = false;
        return;
    }
    Transform& t = transform();
    Vec3 lp = t.localPosition();
    // Must come before appliedRef_ is replaced, since the move was made relative to the old anchor
    // point. Otherwise a parent resize in between would distort the offset.
    if (readBack && driving_ && (lp.x != applied_.x || lp.y != applied_.y))
        anchoredPosition_ = Vec2(lp.x, lp.y) - appliedRef_;
    const UiRect& pr = *parent;
    Vec2 lo = pr.min() + pr.size() * anchorMin_;
    Vec2 hi = pr.min() + pr.size() * anchorMax_;
    // For a parent spanning -150..150 with anchors 0.5 and 1, lo is 0 and hi 150. A pivot of 0.5
    // gives 75, and an anchored position of 10 puts the element at 85.
    Vec2 ref = lo + (hi - lo) * pivot_;
    appliedRef_ = ref;
    applied_ = ref + anchoredPosition_;
    driving_ = true;
    t.PlaceLocal(Vec3(applied_.x, applied_.y, lp.z));  // not a move from outside
}

void RectTransform::PlaceTree(GameObject& object) {
    for (GameObject* child : object.children()) {
        if (child->destroyed()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) rt->PlaceSelf(true);
        // Descends through objects without a RectTransform too, as elements may sit below them.
        PlaceTree(*child);
    }
}

void RectTransform::Apply() {
    PlaceSelf(true);
    PlaceTree(*gameObject());
}

void RectTransform::Changed() {
    gameObject()->MarkLayout(GameObject::kLayoutSelf);
    Apply();
}

void RectTransform::Awake() {
    transform().layoutWatched_ = true;
    // The whole tree is marked because the children now have a parent rectangle to be placed in.
    // OnDestroy does the same when they lose it.
    gameObject()->MarkLayout(GameObject::kLayoutTree);
    PlaceSelf(true);
}

void RectTransform::OnDestroy() {
    transform().layoutWatched_ = false;
    gameObject()->MarkLayout(GameObject::kLayoutTree);
}

bool RectTransform::TakeRectChange(const UiRect& now) {
    // The first call reports a change whatever the rectangle is. The new one is stored at once, so
    // a second call with the same rectangle returns false.
    bool changed = !laidOut_ || !(now == laidRect_);
    laidOut_ = true;
    laidRect_ = now;
    return changed;
}

void RectTransform::SyncChain() {
    std::vector<RectTransform*> chain;
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* rt = o->GetComponent<RectTransform>()) chain.push_back(rt);
    // The chain was gathered from the bottom up, so it is walked backwards. Testing before the
    // decrement lets the unsigned index stop after 0.
    for (size_t i = chain.size(); i-- > 0;) chain[i]->PlaceSelf(true);
}

void RectTransform::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    read.Vector2("anchorMin", anchorMin_);
    read.Vector2("anchorMax", anchorMax_);
    read.Vector2("pivot", pivot_);
    read.Vector2("sizeDelta", sizeDelta_);
    read.Vector2("anchoredPosition", anchoredPosition_);
}

// --- screen points --------------------------------------------------------------------------

namespace {

// Where the pointer's ray meets the element's plane, as fractions (u across, v up) of the
// element's rectangle. False when the rectangle is degenerate (zero size or scale), edge-on,
// or behind the camera.
bool HitFractions(RectTransform& rect, Vec2 screenPoint, const Camera* camera, Vec2& uv,
                  Vec3& world) {
    std::array<Vec3, 4> c = rect.GetWorldCorners();
    // Without a camera the ray runs along z from the pixel itself, as world units are pixels
    // there.
    Vec3 origin(screenPoint.x, screenPoint.y, 0), dir(0, 0, 1);
    if (camera) {
        Ray ray = camera->ScreenPointToRay(screenPoint);
        origin = ray.origin;
        dir = ray.direction;
    }
    Vec3 e1 = c[3] - c[0];
    Vec3 e2 = c[1] - c[0];
    Vec3 n = glm::cross(e1, e2);
    float n2 = glm::dot(n, n);
    // Written as a negation so that NaN is rejected as well.
    if (!(n2 > 1e-12f)) return false;
    float denom = glm::dot(n, dir);
    // Scaling by both lengths makes this a test of the angle alone, whatever the element's size.
    if (std::abs(denom) <= 1e-7f * std::sqrt(n2) * glm::length(dir)) return false;
    float t = glm::dot(n, c[0] - origin) / denom;
    // Only a camera has a behind. Without one, an element at negative z gives a negative t and can
    // still be hit.
    if (camera && t < 0) return false;
    world = origin + dir * t;
    Vec3 d = world - c[0];
    // Solves d = u * e1 + v * e2 by least squares, which also holds for skewed elements. With e1 =
    // (200, 0, 0), e2 = (0, 100, 0) and d = (50, 25, 0), both u and v are 0.25.
    float a = glm::dot(e1, e1), b = glm::dot(e1, e2), cc = glm::dot(e2, e2);
    float r1 = glm::dot(d, e1), r2 = glm::dot(d, e2);
    float det = a * cc - b * b;
    if (!(det > 0)) return false;
    uv = Vec2((r1 * cc - r2 * b) / det, (r2 * a - r1 * b) / det);
    return true;
}

}  // namespace

bool RectangleContainsScreenPoint(RectTransform& rect, Vec2 screenPoint, const Camera* camera) {
    Vec2 uv;
    Vec3 world;
    if (!HitFractions(rect, screenPoint, camera, uv, world)) return false;
    // Keeps points on the border inside despite rounding. The margin is a fraction of the side,
    // 0.01 units for a side of 1000.
    constexpr float kEdge = 1e-5f;
    return uv.x >= -kEdge && uv.x <= 1 + kEdge && uv.y >= -kEdge && uv.y <= 1 + kEdge;
}

bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec2& localPoint) {
    Vec2 uv;
    Vec3 world;
    if (!HitFractions(rect, screenPoint, camera, uv, world)) return false;
    UiRect r = rect.rect();
    // The fractions are not limited to 0..1, so points outside the rectangle convert too. For a
    // width of 200 with a centred pivot, u = 0.25 gives x = -50.
    localPoint = r.min() + uv * r.size();
    return true;
}

bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec3& worldPoint) {
    Vec2 uv;
    // True means that the plane was hit, not that the point lies inside the rectangle.
    return HitFractions(rect, screenPoint, camera, uv, worldPoint);
}

}  // namespace engine
