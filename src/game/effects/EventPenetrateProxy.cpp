/*
 * Decides whether the image takes a touch by testing the point against the target's rectangle.
 */
#include "game/effects/EventPenetrateProxy.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void EventPenetrateProxy::SetTarget(engine::Image* target) {
    target_.Reset(target);
}

bool EventPenetrateProxy::IsRaycastLocationValid(engine::Vec2 screenPoint) {
    engine::Image* target = target_.Get();
    if (!target) return true;
    engine::RectTransform* rect = target->rectTransform();
    if (!rect) return true;
    engine::Canvas* canvas = target->canvas();
    const engine::Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    // True means the touch is blocked, hence the negation: a point inside the rectangle gives
    // false.
    return !engine::RectangleContainsScreenPoint(*rect, screenPoint, camera);
}

}  // namespace game
