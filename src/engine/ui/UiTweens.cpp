/*
 * Animates interface properties by handing the world's Tweens a getter, a setter, a target and a
 * duration. The setters go through the component's own Set methods rather than touching its
 * fields. Tweens of a single axis or of alpha read the current value back on each step and replace
 * one part of it, so they can run beside tweens of the other parts.
 */
#include "engine/ui/UiTweens.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The getters and setters capture the component: the binding to its lifetime keeps them from
// outliving it.
Tweens& Of(Component& c) {
    // The component must already sit on a game object, since the pointer is followed unchecked.
    return Tweens::Of(c.gameObject()->world());
}

Tween AnchorAxis(RectTransform& rect, int axis, float to, float duration) {
    RectTransform* r = &rect;
    return Of(rect).To(
        &rect.lifetime(), [r, axis] { return r->anchoredPosition()[axis]; },
        [r, axis](float v) {
            // Reading the position afresh lets an X and a Y tween overlap: axis 0 replaces only x
            // and axis 1 only y, so neither undoes the other's movement.
            Vec2 p = r->anchoredPosition();
            p[axis] = v;
            r->SetAnchoredPosition(p);
        },
        to, duration);
}

}  // namespace

Tween TweenAnchorPos(RectTransform& rect, const Vec2& to, float duration) {
    RectTransform* r = &rect;
    return Of(rect).To(
        &rect.lifetime(), [r] { return r->anchoredPosition(); },
        [r](const Vec2& p) { r->SetAnchoredPosition(p); }, to, duration);
}

Tween TweenAnchorPosX(RectTransform& rect, float to, float duration) {
    return AnchorAxis(rect, 0, to, duration);
}

Tween TweenAnchorPosY(RectTransform& rect, float to, float duration) {
    return AnchorAxis(rect, 1, to, duration);
}

Tween TweenSizeDelta(RectTransform& rect, const Vec2& to, float duration) {
    RectTransform* r = &rect;
    return Of(rect).To(
        &rect.lifetime(), [r] { return r->sizeDelta(); },
        [r](const Vec2& s) { r->SetSizeDelta(s); }, to, duration);
}

Tween TweenColor(Graphic& graphic, const Color& to, float duration) {
    Graphic* g = &graphic;
    return Of(graphic).To(
        &graphic.lifetime(), [g] { return g->color(); }, [g](const Color& c) { g->SetColor(c); },
        to, duration);
}

Tween TweenFade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Of(graphic).To(
        &graphic.lifetime(), [g] { return g->color().a; },
        [g](float a) {
            // The colour is read again on each step so that changes made to red, green or blue
            // during the fade survive.
            Color c = g->color();
            c.a = a;
            g->SetColor(c);
        },
        alpha, duration);
}

Tween TweenFade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Of(group).To(
        &group.lifetime(), [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha,
        duration);
}

Tween TweenFillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return Of(image).To(
        &image.lifetime(), [i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); },
        to, duration);
}

}  // namespace engine
