/*
 * Sets the match value of the canvas scalers below this object by screen shape. Awake collects
 * them, Apply chooses between 1 and the authored value, and LateUpdate applies again when the
 * screen size changes.
 */
#include "game/effects/IpadFit.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/camera/Screen.h"
#include "engine/ui/Canvas.h"

namespace game {

void IpadFit::Awake() {
    std::vector<engine::CanvasScaler*> found;
    gameObject()->GetComponentsInChildren(found, true);
    // The authored match must be saved before the first Apply overwrites it, as narrower screens
    // get it back.
    for (engine::CanvasScaler* scaler : found)
        scalers_.emplace_back(scaler, scaler->matchWidthOrHeight());
    Apply();
}

void IpadFit::Apply() {
    engine::Screen& screen = engine::Screen::Of(world());
    fittedWidth_ = screen.width();
    fittedHeight_ = screen.height();
    if (fittedHeight_ <= 0) return;
    float aspect = static_cast<float>(fittedWidth_) / static_cast<float>(fittedHeight_);
    bool square = aspect >= MinAspect;
    for (auto& [scaler, authored] : scalers_)
        if (engine::CanvasScaler* s = scaler.Get()) s->SetMatchWidthOrHeight(square ? 1 : authored);
}

void IpadFit::LateUpdate() {
    engine::Screen& screen = engine::Screen::Of(world());
    if (screen.width() != fittedWidth_ || screen.height() != fittedHeight_) Apply();
}

}  // namespace game
