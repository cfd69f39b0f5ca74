/*
 * Implements what drawn elements share, namely display colour, lookup of their rectangle and
 * canvas, and loading from JSON, and keeps the settings of images and labels within range. The
 * derived Load methods run Graphic::Load for the common values, then pass the numbers that have
 * limits through the same setters that code calls. Loaded data and calls at run time therefore
 * obey one set of limits.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// --- Graphic --------------------------------------------------------------------------------

Color Graphic::DisplayColor() const {
    return DisplayColor(CanvasGroup::EffectiveAlpha(*gameObject()));
}

Color Graphic::DisplayColor(float groupAlpha) const {
    // The groups' alpha scales only the alpha channel. With a colour alpha of 0.5, a tint alpha of
    // 0.8 and a group alpha of 0.5 the result is 0.2.
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
            color_.a * tint_.a * groupAlpha};
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

bool Graphic::IsRaycastLocationValid(Vec2) {
    return true;
}

void Graphic::Awake() {
    // Adds the rectangle only when there is none, so one already on the object keeps its values.
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    read.Colour("color", color_);
    read.Bool("raycastTarget", raycastTarget_);
}

// --- Image ----------------------------------------------------------------------------------

void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    // The old origin may not exist for the new method, so it is checked again: going from
    // Radial360 with origin 3 to Horizontal resets it to 0.
    SetFillOrigin(fillOrigin_);
}

void Image::SetFillOrigin(int origin) {
    int count = fillMethod_ == FillMethod::Radial360 ? 4 : 2;
    fillOrigin_ = origin >= 0 && origin < count ? origin : 0;
}

void Image::SetFillAmount(float amount) {
    // std::clamp would let NaN through, hence the test before it. Infinity also gives 0, not 1.
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
}

void Image::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    Graphic::Load(values);
    read.String("sprite", sprite_);
    int type = static_cast<int>(type_);
    read.Enum("imageType", type, {"Simple", "Sliced"});
    // The int is cast straight back, so the names above must stay in the order of the enumerators.
    type_ = static_cast<ImageType>(type);
    int method = static_cast<int>(fillMethod_);
    read.Enum("fillMethod", method, {"None", "Horizontal", "Vertical", "Radial360"});
    fillMethod_ = static_cast<FillMethod>(method);
    int origin = fillOrigin_;
    read.Int("fillOrigin", origin);
    // Must follow the assignment of fillMethod_, because the allowed range depends on it. Checked
    // against a horizontal method, a radial origin of 2 or 3 would be lost.
    SetFillOrigin(origin);
    float amount = fillAmount_;
    read.Float("fillAmount", amount);
    SetFillAmount(amount);
    read.Bool("fillClockwise", fillClockwise_);
    read.Bool("preserveAspect", preserveAspect_);
}

// --- Text -----------------------------------------------------------------------------------

void Text::SetFontSize(int size) {
    fontSize_ = std::max(1, size);
}

void Text::SetWorldUnitsPerPixel(float units) {
    // NaN fails the comparison with 0, so it takes the fallback too, which equals the member's
    // default.
    worldUnitsPerPixel_ = units > 0 && std::isfinite(units) ? units : 0.01f;
}

void Text::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    Graphic::Load(values);
    read.String("text", text_);
    int size = fontSize_;
    read.Int("fontSize", size);
    SetFontSize(size);
    int alignment = static_cast<int>(alignment_);
    read.Enum("alignment", alignment,
              {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
               "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    alignment_ = static_cast<TextAnchor>(alignment);
    read.Bool("bold", bold_);
    read.Bool("wrap", wrap_);
    read.Bool("shrinkToFit", shrinkToFit_);
    float units = worldUnitsPerPixel_;
    read.Float("worldUnitsPerPixel", units);
    SetWorldUnitsPerPixel(units);
}

}  // namespace engine
