#include "game/effects/IpadFit.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/camera/Screen.h"
#include "engine/ui/Canvas.h"

namespace game {

void IpadFit::Awake() {
    Apply();
}

void IpadFit::Apply() {
    engine::Screen& screen = engine::Screen::Of(world());
    if (screen.height() <= 0) return;
    float aspect = static_cast<float>(screen.width()) / static_cast<float>(screen.height());
    if (!(aspect >= MinAspect)) return;
    std::vector<engine::CanvasScaler*> scalers;
    gameObject()->GetComponentsInChildren(scalers, true);
    for (engine::CanvasScaler* scaler : scalers) scaler->SetMatchWidthOrHeight(1);
}

}  // namespace game
