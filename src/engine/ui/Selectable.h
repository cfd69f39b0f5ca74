#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Graphic;
class ToggleGroup;

enum class SelectionState { Normal, Pressed, Disabled };
// The press feedback: a tint of the target graphic, or a scale the renderer applies to the
// control around its pivot.
enum class Transition { None, ColorTint, Scale };

// A control the pointer presses: buttons and toggles. It is interactable when its own flag and
// every opacity group above it allow it. Its feedback state is refreshed on each pointer event
// and change of its own, and in the late update when an opacity group or the hierarchy changed
// or the tint is not what the state wants (colours set from outside); the colours go into the
// target graphic's tint (its own Graphic unless set).
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag, opacity groups, and active in the scene.
    bool IsInteractable() const;

    SelectionState state() const { return state_; }
    Transition transition() const { return transition_; }
    void SetTransition(Transition t);
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.92f;
    // The scale the renderer applies to the control under Transition::Scale (1 otherwise).
    float feedbackScale() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Load(const nlohmann::json& values) override;

  protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDisable() override;
    void LateUpdate() override;
    void Refresh();

  private:
    bool TintCurrent() const;
    const Color& ColorFor(SelectionState state) const;

    bool interactable_ = true;
    bool pointerDown_ = false;
    SelectionState state_ = SelectionState::Normal;
    Transition transition_ = Transition::ColorTint;
    Ref<Graphic> target_;
    std::string targetPath_;
    // The world's counts when Refresh last ran.
    uint64_t seenGroups_ = 0, seenHierarchy_ = 0;
};

// A push button: a click on it (press and release on it, no drag between) calls onClick while
// it is interactable.
class Button : public Selectable, public IPointerClickHandler {
  public:
    Callback<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

// An on/off switch. A click flips it; in a group that does not allow switching off, clicking
// the one that is on leaves it on. onValueChanged hears every change of isOn.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Callback<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    // The check mark, shown (through its tint's alpha) while the toggle is on.
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;
    void Load(const nlohmann::json& values) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    std::string groupPath_, graphicPath_;
};

// Keeps at most one of its active toggles on, and exactly one unless allowSwitchOff.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    bool AnyTogglesOn() const;
    // The active toggles that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    // Turns the first active toggle on when none is, and all but the first off when several are.
    void EnsureValidState();

    void Load(const nlohmann::json& values) override;

  protected:
    void Start() override;

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* on, bool notify);
    std::vector<Toggle*> Members() const;

    bool allowSwitchOff_ = false;
    bool started_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
