#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas: it has a colour and, when raycastTarget is on, it can be hit by
// the pointer within its rectangle. Derived graphics narrow the hit area by overriding
// IsRaycastLocationValid (polygon areas, blockers that let touches through a hole).
class Graphic : public Component {
  public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // Set by buttons and toggles for their feedback; the renderer multiplies it in.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    // Colour times tint times the alpha of the opacity groups above: what the renderer draws.
    Color DisplayColor() const;
    // The same with the groups' alpha already known (CanvasGroup::EffectiveAlpha of this object).
    Color DisplayColor(float groupAlpha) const;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Called for a screen point inside the rectangle; false lets the pointer pass through.
    virtual bool IsRaycastLocationValid(Vec2 screenPoint);

    void Load(const nlohmann::json& values) override;

  protected:
    void Awake() override;

  private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

enum class ImageType { Simple, Sliced };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A sprite (by atlas name) tinted by the colour; Sliced keeps the sprite's borders when the
// rectangle grows (rounded panels). A fill method shows only fillAmount of it.
class Image : public Graphic {
  public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial:
    // 0 bottom, 1 right, 2 top, 3 left. Out of range falls back to 0.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    void Load(const nlohmann::json& values) override;

  private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::None;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A UTF-8 label laid out in its rectangle. On a canvas it is flat; outside any canvas it is
// drawn in the scene at its Transform, worldUnitsPerPixel world units per font pixel.
class Text : public Graphic {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    // At least 1.
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void SetBold(bool on) { bold_ = on; }
    // Wrap at the rectangle's width, or run on in one line.
    bool wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    // Draw smaller rather than spill out of the rectangle (down to half the font size).
    bool shrinkToFit() const { return shrinkToFit_; }
    void SetShrinkToFit(bool on) { shrinkToFit_ = on; }
    float worldUnitsPerPixel() const { return worldUnitsPerPixel_; }
    void SetWorldUnitsPerPixel(float units);

    void Load(const nlohmann::json& values) override;

  private:
    std::string text_;
    int fontSize_ = 28;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool bold_ = false;
    bool wrap_ = true;
    bool shrinkToFit_ = true;
    float worldUnitsPerPixel_ = 0.01f;
};

}  // namespace engine
