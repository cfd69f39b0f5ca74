/*
 * Moves a content rectangle inside a viewport in answer to drags, wheel steps, normalized
 * positions and leftover speed. UpdateBounds measures both rectangles in viewport space, and
 * CalculateOffset turns those cached bounds into the correction that brings the content back to
 * its edges, so the bounds must be fresh before it is asked. Drag handlers only place the content.
 * LateUpdate derives the speed from that movement, glides or springs once the drag ends, and
 * reports changes against the snapshot it kept from an earlier frame.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// How far content dragged `over` past an edge shows: less and less as it goes further.
float RubberDelta(float over, float viewSize) {
    // The negated test also catches NaN, and an empty view would divide by zero below.
    if (!(viewSize > 0)) return 0;
    // The result approaches viewSize but never reaches it: in a view of 100, dragging 100 past the
    // edge shows about 35, and dragging 1000 shows about 85.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// A critically damped spring towards target; velocity carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (!(dt > 0)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for long frames, so the spring cannot blow
    // up. With smoothTime 0.1 and dt 0.02, x is 0.4 and decay about 0.67.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // One test serves both directions: going from 0 to 10, an output of 11 gives true and true;
    // going from 10 to 0, an output of -1 gives false and false.
    if ((target - current > 0) == (output > target)) {  // overshot: stop at the target
        output = target;
        velocity = 0;
    }
    return output;
}

bool SameBounds(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1) {
    return a0 == b0 && a1 == b1;
}

}  // namespace

void ScrollRect::SetContent(RectTransform* content) {
    content_.Reset(content);
    // Without a snapshot the next LateUpdate only records the new content, so the jump between two
    // contents neither fires onValueChanged nor counts as drag speed.
    hasPrevious_ = false;
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_.Reset(viewport);
    hasPrevious_ = false;
}

void ScrollRect::SetElasticity(float seconds) {
    // Unusable values fall back to the default instead of being clamped, so the spring always has
    // a positive time.
    elasticity_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.1f;
}

void ScrollRect::SetDecelerationRate(float rate) {
    decelerationRate_ = std::isfinite(rate) ? std::clamp(rate, 0.f, 1.f) : 0.135f;
}

// Returns false when a rectangle is missing or the viewport cannot be inverted; contentBounds_
// then keeps its old value.
bool ScrollRect::UpdateBounds() {
    RectTransform* vp = viewport();
    RectTransform* c = content_.Get();
    if (!vp || !c) return false;
    std::array<Vec3, 4> corners = c->GetWorldCorners();  // places the chain, viewport included
    // Read after the corners, because that call is what brings the viewport's rectangle up to
    // date.
    UiRect vr = vp->rect();
    viewBounds_ = {vr.min(), vr.max()};
    Mat4 toWorld = vp->transform().LocalToWorldMatrix();
    // A viewport scaled to nothing has no inverse, and NaN fails this test too.
    if (!(std::abs(glm::determinant(toWorld)) > 1e-12f)) return false;
    Mat4 toView = glm::inverse(toWorld);
    // The box starts inside out so that the first corner sets both ends. Rotated content gets the
    // upright box around it.
    Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& corner : corners) {
        Vec2 p(toView * Vec4(corner, 1.f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view counts as view-sized, placed by its pivot, so a short list
    // rests at its start instead of wandering.
    Vec2 size = hi - lo;
    Vec2 center = (lo + hi) * 0.5f;
    Vec2 excess = viewBounds_.size() - size;
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0) {
            // For a view of 0..100 and content at 60..100 with pivot 1, excess is 60 and the
            // center moves from 80 to 50. The bounds become 0..100, equal to the view, so no
            // correction is asked for.
            center[a] -= excess[a] * (c->pivot()[a] - 0.5f);
            size[a] = viewBounds_.size()[a];
        }
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
    return true;
}

// Returns what must be added to a move of delta to keep the content covering the view; locked axes
// and Unrestricted movement give 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0);
    if (movementType_ == MovementType::Unrestricted) return offset;
    for (int a = 0; a < 2; ++a) {
        if (a == 0 ? !horizontal_ : !vertical_) continue;
        float lo = contentBounds_.min[a] + delta[a];
        float hi = contentBounds_.max[a] + delta[a];
        float toMax = viewBounds_.max[a] - hi;
        float toMin = viewBounds_.min[a] - lo;
        // With a view of 0..100 and content of 0..300, a delta of 20 leaves a gap at the low end
        // and gives -20; a delta of -250 puts the high end at 50 and gives 50. The tolerance keeps
        // rounding noise from waking the spring.
        if (toMin < -0.001f)
            offset[a] = toMin;
        else if (toMax > 0.001f)
            offset[a] = toMax;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vec2 current = c->anchoredPosition();
    // A locked axis keeps whatever coordinate it has now, even if other code placed it.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position == current) return;
    c->SetAnchoredPosition(position);
    // The cached bounds still describe the old position and are read again by the callers.
    UpdateBounds();
}

Vec2 ScrollRect::NormalizedFromBounds() const {
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
        // With nothing hidden the division would fail, so the answer is one end or the other.
        // Otherwise, a view of 0..100 over content of -150..150 hides 200 and gives 150 / 200 =
        // 0.75.
        if (hidden <= 0.001f)
            out[a] = viewBounds_.min[a] > contentBounds_.min[a] ? 1.f : 0.f;
        else
            out[a] = (viewBounds_.min[a] - contentBounds_.min[a]) / hidden;
    }
    return out;
}

Vec2 ScrollRect::normalizedPosition() {
    if (!UpdateBounds()) return Vec2(0);
    return NormalizedFromBounds();
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    if (!std::isfinite(value) || !UpdateBounds()) return;
    RectTransform* c = content_.Get();
    float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // The inverse of NormalizedFromBounds: with 200 hidden and a view starting at 0, value 1 wants
    // the content's low edge at -200. If that edge is at -150 now, the position moves by -50.
    float wantMin = viewBounds_.min[axis] - value * hidden;
    Vec2 position = c->anchoredPosition();
    float target = position[axis] + wantMin - contentBounds_.min[axis];
    if (std::abs(position[axis] - target) <= 0.01f) return;
    position[axis] = target;
    c->SetAnchoredPosition(position);
    // Only this axis stops gliding; the other keeps its speed.
    velocity_[axis] = 0;
    UpdateBounds();
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vec2& local) {
    RectTransform* vp = viewport();
    if (!vp) return false;
    Canvas* canvas = vp->canvas();
    // Measured in the viewport, which stays put while the content moves under the pointer.
    return ScreenPointToLocalPointInRectangle(*vp, e.position,
                                              canvas ? canvas->eventCamera() : nullptr, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = Vec2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content_ || !UpdateBounds()) return;
    if (!LocalCursor(e, pointerStart_)) return;
    contentStart_ = content_->anchoredPosition();
    // Set last, so a drag whose start could not be measured is ignored by OnDrag.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content_) return;
    Vec2 local;
    if (!LocalCursor(e, local) || !UpdateBounds()) return;
    // Worked out from the start of the drag, not from the last event, so corrections do not add up
    // and the content meets the pointer again when it returns from past an edge.
    Vec2 position = contentStart_ + (local - pointerStart_);
    Vec2 offset = CalculateOffset(position - content_->anchoredPosition());
    // This puts the content exactly at the edge; Elastic then gives part of the overshoot back.
    // For 100 too far in a view of 100, offset is -100 and the content ends about 35 past the
    // edge.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], viewBounds_.size()[a]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::ScrollBy(Vec2 delta) {
    RectTransform* c = content_.Get();
    if (!c || dragging_ || !UpdateBounds()) return;
    if (!horizontal_) delta.x = 0;
    if (!vertical_) delta.y = 0;
    Vec2 position = c->anchoredPosition() + delta;
    // Elastic content stops at the end here as well, without the stretch a drag gives.
    if (movementType_ != MovementType::Unrestricted)
        position += CalculateOffset(position - c->anchoredPosition());
    StopMovement();
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The speed is left in place for LateUpdate to glide on.
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c || !UpdateBounds()) return;
    float dt = world().time().unscaledDeltaTime();
    // With no movement asked for, this is how far the content lies outside its edges right now.
    Vec2 offset = CalculateOffset(Vec2(0));
    if (!dragging_ && (offset != Vec2(0) || velocity_ != Vec2(0))) {
        Vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (a == 0 ? !horizontal_ : !vertical_) {
                velocity_[a] = 0;
                continue;
            }
            if (movementType_ == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                position[a] =
                    SmoothDamp(position[a], position[a] + offset[a], speed, elasticity_, dt);
                // Speeds below 1 unit per second become 0, so the content comes to rest instead of
                // creeping.
                velocity_[a] = std::abs(speed) < 1 ? 0.f : speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135,
                // half a second keeps about 0.37 of the speed, and two such steps keep 0.135.
                velocity_[a] *= std::pow(decelerationRate_, dt);
                if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            Vec2 clamp = CalculateOffset(position - c->anchoredPosition());
            position += clamp;
            for (int a = 0; a < 2; ++a)
                if (clamp[a] != 0) velocity_[a] = 0;  // ran into the end
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0 && hasPrevious_) {
        Vec2 fresh = (c->anchoredPosition() - previousPosition_) / dt;
        // Blending evens out jerky pointer input: a frame of 0.016 s takes 16% of the fresh speed,
        // one of 0.1 s or more takes all of it. Holding still before release lets the speed fade.
        velocity_ = glm::mix(velocity_, fresh, std::min(1.f, dt * 10));
    }
    UpdateBounds();
    Vec2 now = c->anchoredPosition();
    // Bounds are compared too, so resizing the view or the content also notifies listeners, as the
    // normalized position may have changed.
    bool changed =
        !hasPrevious_ || now != previousPosition_ ||
        !SameBounds(viewBounds_.min, viewBounds_.max, previousView_.min, previousView_.max) ||
        !SameBounds(contentBounds_.min, contentBounds_.max, previousContent_.min,
                    previousContent_.max);
    if (!changed) return;
    bool notify = hasPrevious_;
    hasPrevious_ = true;
    previousPosition_ = now;
    previousView_ = viewBounds_;
    previousContent_ = contentBounds_;
    // The snapshot is stored before the call, so a handler that moves or replaces the content is
    // not overwritten afterwards.
    if (notify) onValueChanged.Invoke(NormalizedFromBounds());
}

void ScrollRect::Awake() {
    auto resolve = [this](const std::string& path, Ref<RectTransform>& into, const char* what) {
        // An empty path keeps a reference set from code; a path that leads to no rectangle clears
        // it.
        if (path.empty()) return;
        GameObject* o = ResolveRelativePath(*gameObject(), path);
        RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
        if (o && !rt)
            Log::Warning(LogLabel() + ": " + std::string(what) + " " + path + " has no rect");
        into.Reset(rt);
    };
    resolve(contentPath_, content_, "content");
    resolve(viewportPath_, viewport_, "viewport");
    // viewport() falls back to this object's own rectangle, so one has to exist.
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void ScrollRect::OnDisable() {
    // A drag or glide must not resume when the component is enabled again.
    dragging_ = false;
    velocity_ = Vec2(0);
}

void ScrollRect::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    read.String("content", contentPath_);
    read.String("viewport", viewportPath_);
    read.Bool("horizontal", horizontal_);
    read.Bool("vertical", vertical_);
    int type = static_cast<int>(movementType_);
    // The names stand in the order of MovementType, since the number is cast straight back.
    read.Enum("movementType", type, {"Unrestricted", "Elastic", "Clamped"});
    movementType_ = static_cast<MovementType>(type);
    float elasticity = elasticity_;
    read.Float("elasticity", elasticity);
    // Goes through the setter so loaded numbers obey the same limits as those set from code.
    SetElasticity(elasticity);
    read.Bool("inertia", inertia_);
    float rate = decelerationRate_;
    read.Float("decelerationRate", rate);
    SetDecelerationRate(rate);
}

}  // namespace engine
