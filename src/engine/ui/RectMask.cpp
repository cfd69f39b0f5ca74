/*
 * Tests points against a mask's rectangle and works out the screen area that nested masks leave
 * visible. ScreenClipRect climbs from the element to the top of the hierarchy and intersects the
 * bounds of the active masks it meets.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* RectMask::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

bool RectMask::Contains(Vec2 screenPoint, const Camera* camera) {
    RectTransform* rt = rectTransform();
    return rt && RectangleContainsScreenPoint(*rt, screenPoint, camera);
}

bool RectMask::ScreenClipRect(GameObject& element, UiRect& clip) {
    bool clipped = false;
    Vec2 lo(0), hi(0);
    for (GameObject* o = &element; o; o = o->parent()) {
        auto* mask = o->GetComponent<RectMask>();
        if (!mask || !mask->isActiveAndEnabled() || !mask->rectTransform()) continue;
        auto corners = mask->rectTransform()->GetWorldCorners();
        // The bounds of all four corners are taken, so a rotated mask clips to its enclosing
        // upright box.
        Vec2 mlo(corners[0]), mhi(corners[0]);
        for (const auto& c : corners) {
            mlo = glm::min(mlo, Vec2(c));
            mhi = glm::max(mhi, Vec2(c));
        }
        if (!clipped) {
            lo = mlo;
            hi = mhi;
            clipped = true;
        } else {
            lo = glm::max(lo, mlo);
            hi = glm::min(hi, mhi);
        }
    }
    if (!clipped) return false;
    // Masks that do not overlap leave hi below lo. For 0..100 and 150..200, lo is 150 and hi 100;
    // raising hi to 150 gives width 0, not -50.
    hi = glm::max(hi, lo);
    clip = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

void RectMask::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

}  // namespace engine
