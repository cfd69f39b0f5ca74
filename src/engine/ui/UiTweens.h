#pragma once

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of interface elements, bound to the component: they die quietly with it (see
// KillTweens(Component&) to stop them early). Built on Tweens.

Tween TweenAnchorPos(RectTransform& rect, const Vec2& to, float duration);
// One axis of the anchored position; the other stays free.
Tween TweenAnchorPosX(RectTransform& rect, float to, float duration);
Tween TweenAnchorPosY(RectTransform& rect, float to, float duration);
Tween TweenSizeDelta(RectTransform& rect, const Vec2& to, float duration);

// The graphic's colour, alpha included.
Tween TweenColor(Graphic& graphic, const Color& to, float duration);
// The alpha of the graphic's colour only.
Tween TweenFade(Graphic& graphic, float alpha, float duration);
// The group's alpha, which fades everything below it.
Tween TweenFade(CanvasGroup& group, float alpha, float duration);
Tween TweenFillAmount(Image& image, float to, float duration);

}  // namespace engine
