/*
 * Gives pointer controls their normal, pressed and disabled feedback, and builds buttons, toggles
 * and exclusive toggle groups on top. Selectable's state is decided in Refresh alone, which
 * events, setters and the late update call after changing or noticing an input. A toggle's value
 * changes through Toggle::Set, which tells its group when it turns on; the group then calls
 * Set(false) on the others. Toggles join their group when enabled and leave when disabled, and the
 * group first settles who is on in Start.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// --- Selectable -----------------------------------------------------------------------------

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Forgetting the press keeps the control from showing Pressed if it is made interactable again
    // while the pointer is still held.
    if (!on) pointerDown_ = false;
    Refresh();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(*gameObject());
}

void Selectable::SetTransition(Transition t) {
    // Refresh writes no tint under the other transitions, so the last state colour would stay on
    // the graphic.
    if (t != Transition::ColorTint)
        if (Graphic* g = targetGraphic()) g->SetTint(Color::White());
    transition_ = t;
    Refresh();
}

Graphic* Selectable::targetGraphic() const {
    return target_.Get();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // The old graphic is no longer refreshed from here, so it gets its neutral tint back before
    // being let go.
    if (Graphic* old = target_.Get(); old && old != g && transition_ == Transition::ColorTint)
        old->SetTint(Color::White());
    target_.Reset(g);
    Refresh();
}

float Selectable::feedbackScale() const {
    return transition_ == Transition::Scale && state_ == SelectionState::Pressed ? pressedScale
                                                                                 : 1.f;
}

const Color& Selectable::ColorFor(SelectionState state) const {
    switch (state) {
        case SelectionState::Pressed:
            return pressedColor;
        case SelectionState::Disabled:
            return disabledColor;
        case SelectionState::Normal:
            break;
    }
    return normalColor;
}

bool Selectable::TintCurrent() const {
    // True means there is nothing to correct, which includes having no tint to manage or no
    // graphic to put it on.
    if (transition_ != Transition::ColorTint) return true;
    Graphic* g = targetGraphic();
    return !g || g->tint() == ColorFor(state_);
}

void Selectable::Refresh() {
    World& w = world();
    seenGroups_ = CanvasGroup::InteractionVersion(w);
    seenHierarchy_ = w.hierarchyVersion();
    bool usable = IsInteractable();
    // A control that becomes unusable in mid-press loses the press, so it returns as Normal.
    if (!usable) pointerDown_ = false;
    state_ = !usable        ? SelectionState::Disabled
             : pointerDown_ ? SelectionState::Pressed
                            : SelectionState::Normal;
    if (transition_ != Transition::ColorTint) return;
    if (Graphic* g = targetGraphic()) g->SetTint(ColorFor(state_));
}

void Selectable::LateUpdate() {
    // Between events only the groups above (or a new place in the hierarchy) change the state.
    World& w = world();
    // The counters cover what IsInteractable reads outside this object, and TintCurrent catches
    // colours written straight into the public fields, which no setter sees.
    if (seenGroups_ == CanvasGroup::InteractionVersion(w) &&
        seenHierarchy_ == w.hierarchyVersion() && TintCurrent())
        return;
    Refresh();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press on a disabled control is not remembered, so enabling it under a held pointer does
    // not show Pressed.
    pointerDown_ = IsInteractable();
    Refresh();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    Refresh();
}

void Selectable::Awake() {
    // A loaded path wins over a target set from code, and clears it if it leads to no graphic. The
    // object's own graphic is used only when neither names one.
    if (!targetPath_.empty()) {
        GameObject* o = ResolveRelativePath(*gameObject(), targetPath_);
        Graphic* g = o ? o->GetComponent<Graphic>() : nullptr;
        if (o && !g)
            Log::Warning(LogLabel() + ": targetGraphic " + targetPath_ + " has no graphic");
        target_.Reset(g);
    } else if (!target_) {
        target_.Reset(gameObject()->GetComponent<Graphic>());
    }
    Refresh();
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    Refresh();
}

// Only stores the values; Awake resolves the path and applies the colours.
void Selectable::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    read.Bool("interactable", interactable_);
    int t = static_cast<int>(transition_);
    read.Enum("transition", t, {"None", "ColorTint", "Scale"});
    transition_ = static_cast<Transition>(t);
    read.String("targetGraphic", targetPath_);
    read.Colour("normalColor", normalColor);
    read.Colour("pressedColor", pressedColor);
    read.Colour("disabledColor", disabledColor);
    read.Float("pressedScale", pressedScale);
}

// --- Button ---------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) {
    // Checked again at the click, because the control may have been disabled since the press.
    if (!IsInteractable()) return;
    onClick.Invoke();
    // The button's own listeners run before the event system's general one.
    if (auto* events = world().FindService<EventSystem>()) events->onButtonClick.Invoke();
}

// --- Toggle ---------------------------------------------------------------------------------

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get(); old && old != group) old->Unregister(this);
    group_.Reset(group);
    // An inactive toggle only remembers its group; OnEnable registers it later.
    if (!group || !isActiveAndEnabled()) return;
    group->Register(this);
    // The newcomer wins: if it is on, the other active toggles go off.
    if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(this, true);
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_.Reset(g);
    ShowGraphic();
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.Get();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (!on && grouped && !g->allowSwitchOff()) {
        // The last one on stays on.
        bool othersOn = false;
        for (Toggle* t : g->Members())
            if (t != this && t->isOn_) othersOn = true;
        // Clicking the only toggle that is on ends here with on equal to isOn_, so nothing changes
        // and no event fires.
        if (!othersOn) on = true;
    }
    if (on == isOn_) {
        ShowGraphic();
        return;
    }
    // Must be stored before the group is told. When B turns on while A is on, the group calls A's
    // Set(false), which finds B already on and lets A go off; otherwise A would refuse as the last
    // one on. A's event fires before B's.
    isOn_ = on;
    ShowGraphic();
    if (on && grouped) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    Graphic* g = graphic_.Get();
    if (!g) return;
    Color tint = g->tint();
    // Only alpha changes, so a colour tint given to the graphic survives switching.
    tint.a = isOn_ ? 1.f : 0.f;
    g->SetTint(tint);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    if (!groupPath_.empty()) {
        GameObject* o = ResolveRelativePath(*gameObject(), groupPath_);
        ToggleGroup* g = o ? o->GetComponent<ToggleGroup>() : nullptr;
        if (o && !g) Log::Warning(LogLabel() + ": group " + groupPath_ + " has no toggle group");
        group_.Reset(g);
    }
    if (!graphicPath_.empty()) {
        GameObject* o = ResolveRelativePath(*gameObject(), graphicPath_);
        Graphic* g = o ? o->GetComponent<Graphic>() : nullptr;
        if (o && !g) Log::Warning(LogLabel() + ": graphic " + graphicPath_ + " has no graphic");
        graphic_.Reset(g);
    }
    // Load writes isOn_ directly, so the graphic is brought in line here, without an event.
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->Register(this);
        // Before the group has started, toggles only register. Settling at once could switch on
        // the first to arrive although a later one was loaded as on.
        if (g->started_ && g->isActiveAndEnabled()) g->EnsureValidState();
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    // isOn_ is kept, so the toggle comes back as it was and OnEnable lets the group settle again.
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    Selectable::Load(values);
    read.Bool("isOn", isOn_);
    read.String("group", groupPath_);
    read.String("graphic", graphicPath_);
}

// --- ToggleGroup ----------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::Members() const {
    // Callers get their own list, because handlers run by Set may make toggles join or leave while
    // it is being walked.
    std::vector<Toggle*> out;
    for (const auto& ref : toggles_)
        if (Toggle* t = ref.Get(); t && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

void ToggleGroup::Register(Toggle* t) {
    // Drops references to toggles that are gone; the check below then keeps a toggle from being
    // listed twice and leaves its place in the order unchanged.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    for (const auto& ref : toggles_)
        if (ref.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Members())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Members())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : Members())
        if (t != on && t->isOn()) t->Set(false, notify);
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> members = Members();
    if (!allowSwitchOff_ && !AnyTogglesOn() && !members.empty()) members.front()->Set(true, true);
    // Collected anew, because the Set above and its handlers may have changed who is on. With A
    // off and B and C on, B stays on and C goes off.
    std::vector<Toggle*> on = ActiveToggles();
    for (size_t i = 1; i < on.size(); ++i) on[i]->Set(false, true);
}

void ToggleGroup::Start() {
    // Set first, so a toggle enabled by a handler during the call below also settles the group.
    started_ = true;
    EnsureValidState();
}

void ToggleGroup::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    read.Bool("allowSwitchOff", allowSwitchOff_);
}

}  // namespace engine
