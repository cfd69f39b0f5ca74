/*
 * Fills the component registry with the UI types, each under the name a template lists it by. The
 * types registered by class alone use the registry's own way of creating them, while RectTransform
 * brings its own factory, because a widget on the same object may already have added one and a
 * second would compete with it for the layout.
 */
#include "engine/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    // A template may list a RectTransform after a widget that already added one: reuse it.
    registry.Register("RectTransform", [](GameObject& o) -> Component* {
        if (auto* rt = o.GetComponent<RectTransform>()) return rt;
        return o.AddComponent<RectTransform>();
    });
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasScaler>("CanvasScaler");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<RectMask>("RectMask");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
}

}  // namespace engine
