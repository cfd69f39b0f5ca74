/*
 * Shows a switch's state through its knob position and background colour. Awake finds the parts,
 * subscribes to the toggle and sets the starting look directly; each later change runs
 * OnValueChange, which animates both to the new state. The knob and the background are each
 * optional, but without a toggle nothing is set up.
 */
#include "game/effects/ToggleProxy.h"

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"
#include "game/core/ToolFormat.h"
#include "game/core/Util.h"

namespace game {

engine::Color ToggleProxy::OnColor() {
    return engine::Color{0, 1, 0, 1};
}

engine::Color ToggleProxy::OffColor() {
    return tool::HtmlToColor("AB9FB7FF");
}

void ToggleProxy::Load(const nlohmann::json& values) {
    engine::JsonValues read(values, *this);
    read.Float("duration", duration);
    // Written as a negation so that NaN is replaced as well as negative values; 0 is accepted.
    if (!(duration >= 0)) duration = 0.8f;
}

void ToggleProxy::Awake() {
    engine::GameObject* root = gameObject();
    rtFinger_ = Util::GetChildControl<engine::RectTransform>(root, "Finger");
    imgBg_ = root->GetComponent<engine::Image>();
    toggle_ = root->GetComponent<engine::Toggle>();
    engine::Toggle* toggle = toggle_.Get();
    if (!toggle) {
        engine::Log::Warning("ToggleProxy: " + root->Path() + " has no Toggle");
        return;
    }
    toggle->onValueChanged.Add(this, &ToggleProxy::OnValueChange);
    // The starting state shows at once, without the slide.
    bool on = toggle->isOn();
    if (auto* knob = rtFinger_.Get()) knob->SetAnchoredPosition(on ? OnPos() : OffPos());
    if (auto* bg = imgBg_.Get()) bg->SetColor(on ? OnColor() : OffColor());
}

void ToggleProxy::OnValueChange(bool on) {
    // Stops slides still running from the previous change, so that two tweens never pull the same
    // part towards opposite ends.
    knob_.Kill(false);
    colour_.Kill(false);
    if (auto* knob = rtFinger_.Get())
        knob_ = engine::TweenAnchorPos(*knob, on ? OnPos() : OffPos(), duration);
    if (auto* bg = imgBg_.Get())
        colour_ = engine::TweenColor(*bg, on ? OnColor() : OffColor(), duration);
}

void ToggleProxy::OnDestroy() {
    // Empty when Awake found no toggle, and then there is nothing to remove.
    if (auto* toggle = toggle_.Get())
        toggle->onValueChanged.Remove(this, &ToggleProxy::OnValueChange);
}

}  // namespace game
