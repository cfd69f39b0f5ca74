#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"

namespace engine {

// --- Graphic --------------------------------------------------------------------------------

Color Graphic::DisplayColor() const {
    float groupAlpha = CanvasGroup::EffectiveAlpha(*gameObject());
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
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::Load(const nlohmann::json& values) {
    uijson::ReadColor(values, "color", color_, *this);
    uijson::ReadBool(values, "raycastTarget", raycastTarget_, *this);
}

// --- Image ----------------------------------------------------------------------------------

void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetFillOrigin(fillOrigin_);
}

void Image::SetFillOrigin(int origin) {
    int count = fillMethod_ == FillMethod::Radial360 ? 4 : 2;
    fillOrigin_ = origin >= 0 && origin < count ? origin : 0;
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
}

void Image::Load(const nlohmann::json& values) {
    Graphic::Load(values);
    uijson::ReadString(values, "sprite", sprite_, *this);
    int type = static_cast<int>(type_);
    uijson::ReadEnum(values, "imageType", type, {"Simple", "Sliced"}, *this);
    type_ = static_cast<ImageType>(type);
    int method = static_cast<int>(fillMethod_);
    uijson::ReadEnum(values, "fillMethod", method, {"None", "Horizontal", "Vertical", "Radial360"},
                     *this);
    fillMethod_ = static_cast<FillMethod>(method);
    int origin = fillOrigin_;
    uijson::ReadInt(values, "fillOrigin", origin, *this);
    SetFillOrigin(origin);
    float amount = fillAmount_;
    uijson::ReadFloat(values, "fillAmount", amount, *this);
    SetFillAmount(amount);
    uijson::ReadBool(values, "fillClockwise", fillClockwise_, *this);
    uijson::ReadBool(values, "preserveAspect", preserveAspect_, *this);
}

// --- Text -----------------------------------------------------------------------------------

void Text::SetFontSize(int size) {
    fontSize_ = std::max(1, size);
}

void Text::SetWorldUnitsPerPixel(float units) {
    worldUnitsPerPixel_ = units > 0 && std::isfinite(units) ? units : 0.01f;
}

void Text::Load(const nlohmann::json& values) {
    Graphic::Load(values);
    uijson::ReadString(values, "text", text_, *this);
    int size = fontSize_;
    uijson::ReadInt(values, "fontSize", size, *this);
    SetFontSize(size);
    int alignment = static_cast<int>(alignment_);
    uijson::ReadEnum(values, "alignment", alignment,
                     {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                      "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"},
                     *this);
    alignment_ = static_cast<TextAnchor>(alignment);
    uijson::ReadBool(values, "bold", bold_, *this);
    uijson::ReadBool(values, "wrap", wrap_, *this);
    uijson::ReadBool(values, "shrinkToFit", shrinkToFit_, *this);
    float units = worldUnitsPerPixel_;
    uijson::ReadFloat(values, "worldUnitsPerPixel", units, *this);
    SetWorldUnitsPerPixel(units);
}

}  // namespace engine
