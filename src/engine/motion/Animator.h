#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

enum class AnimatorParameterKind { Bool, Float, Int, Trigger };

const char* AnimatorParameterKindName(AnimatorParameterKind kind);

// The procedural motion a template asks the renderer to draw, since states carry no clips: named
// by a state's or a bool parameter's "pose" (shown while the state plays or the bool is true) and
// by the animator's "restPose" (shown when neither gives one). Pace is only for a float
// parameter: it scales the speed of the bob.
enum class AnimatorPose : uint8_t {
    None,
    Shrink,
    PopIn,
    Squat,
    Peck,
    Bend,
    Bob,
    Drift,
    Lift,
    Pop,
    Pulse,
    Breathe,
    Pace
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    AnimatorPose pose = AnimatorPose::None;
    bool boolValue = false;  // also a trigger's "set"
    float floatValue = 0;
    int intValue = 0;
    // As the template gave them; restored when a non-keeping animator is disabled.
    bool defaultBool = false;
    float defaultFloat = 0;
    int defaultInt = 0;

    // Bool and trigger as 0 or 1: what transition conditions compare against.
    float NumericValue() const;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds for one pass
    bool loop = false;
    AnimatorPose pose = AnimatorPose::None;
    float speed = 1;
    std::string speedParameter;  // a float parameter that scales speed; empty for none
    int speedIndex = -1;         // its place among the declared parameters; -1 when undeclared
};

struct AnimatorCondition {
    enum class Op { IsSet, Equals, NotEquals, Greater, Less };
    std::string parameter;
    int parameterIndex = -1;  // its place among the parameters (every condition has one)
    Op op = Op::IsSet;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index in its layer, -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalised time, loops counted, the source state must have reached
    float offset = 0;     // normalised time the target state starts at
    bool toSelf = false;  // whether an any-state transition may restart its own target
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
    // Indexes into transitions by source, in template order: [0] any state, [s + 1] state s.
    std::vector<std::vector<int>> transitionsFrom;
};

// Where one animator is on one layer.
struct AnimatorPlayhead {
    int current = -1;  // the state playing, -1 when the layer has none
    int loops = 0;     // passes completed by a looping state
    float time = 0;    // normalised within the current pass: 0 to 1 (below 1 while looping)
};

// What a template's values make of an animator. Immutable once built, and shared by every
// animator loaded from the same values: a frame then reads one copy of the states and
// transitions for all the farm's chickens instead of one scattered copy each.
struct AnimatorDefinition {
    std::vector<AnimatorLayer> layers;
    std::vector<AnimatorParameter> parameters;  // as declared, at their defaults
    float speed = 1;
    std::optional<bool> keepStateOnDisable;  // unset: the animator's own setting stays
    std::optional<bool> unscaledTime;
    AnimatorPose restPose = AnimatorPose::None;
};

// What the renderer reads to pose a model: the state playing on a layer and how far it is.
struct AnimatorStateInfo {
    std::string_view name;     // empty when the layer has no states
    float normalizedTime = 0;  // 0 to 1 within the current pass (looping) or clamped at 1
    float length = 0;
    bool loop = false;
    int completedLoops = 0;
    AnimatorPose pose = AnimatorPose::None;
};

// Named states on layers, parameters, and simple transitions between states, built from a
// template:
//   { "type": "Animator", "keepStateOnDisable": false, "speed": 1, "restPose": "breathe",
//     "parameters": [ {"name": "Walk", "type": "bool", "default": false, "pose": "bob"},
//                     {"name": "Speed", "type": "float", "default": 1, "pose": "pace"},
//                     {"name": "Eat", "type": "trigger"} ],
//     "states": [ "Idle",
//                 {"name": "Walk", "length": 0.8, "loop": true, "speedParameter": "Speed",
//                  "pose": "bob"} ],
//     "defaultState": "Idle",
//     "transitions": [ {"from": "Idle", "to": "Walk",
//                       "conditions": [{"parameter": "Walk", "equals": true}]},
//                      {"from": "any", "to": "Eat", "conditions": [{"parameter": "Eat"}]},
//                      {"from": "Eat", "to": "Idle", "exitTime": 1} ] }
// "states", "defaultState" and "transitions" describe layer 0; "layers": [ {"name": ...,
// "states": ..., ...} ] describes several. A condition with no comparison asks for a set trigger
// or a true bool; the others are "equals", "notEquals", "greater" and "less".
// A "pose" that names no motion, or one where it does not fit (pace on a state, a motion on a
// float, any pose on an int or a trigger), is logged and read as none.
//
// Each Update advances the current state of every layer by deltaTime x speed / length (looping
// states wrap, others stop at 1), then takes at most one transition per layer: any-state
// transitions first, then those from the current state, in template order. A transition that
// fires consumes the triggers its conditions read. A trigger stays set until then or until reset.
//
// Setting a parameter the template did not declare adds it, so the renderer can read it; using a
// declared parameter as another kind is logged and ignored. Unless keepStateOnDisable is on,
// disabling the animator (or its object) puts every layer back to its default state and every
// parameter back to its default.
class Animator : public Component {
  public:
    // Play's default time: carry on if the state already plays, else start at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator();

    // layer -1 looks for the state on every layer, first match wins. False (and a log line) when
    // there is no such state.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // a trigger reads as whether it is set
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }
    const AnimatorParameter* FindParameter(std::string_view name) const;
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

    int layerCount() const { return static_cast<int>(definition_->layers.size()); }
    const AnimatorLayer* layer(int index) const;
    // Shared with the other animators loaded from the same values.
    const std::shared_ptr<const AnimatorDefinition>& definition() const { return definition_; }
    bool HasState(std::string_view state, int layer = 0) const;
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    std::string_view currentStateName(int layer = 0) const {
        return GetCurrentStateInfo(layer).name;
    }
    float normalizedTime(int layer = 0) const { return GetCurrentStateInfo(layer).normalizedTime; }
    bool IsInState(std::string_view state, int layer = 0) const {
        return !state.empty() && currentStateName(layer) == state;
    }

    float speed() const { return speed_; }
    void SetSpeed(float speed);
    bool keepStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }
    // Advance with the unscaled clock (for interface animations that run while the game pauses).
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool on) { unscaledTime_ = on; }
    AnimatorPose restPose() const { return restPose_; }

    // Advances every layer by seconds; Update calls it with the frame's time.
    void Advance(float seconds);

    void Load(const nlohmann::json& values) override;

  protected:
    void OnDisable() override;
    void Update() override;

  private:
    AnimatorParameter* FindMutable(std::string_view name);
    // The named parameter, added with the kind when missing; null (logged) for another kind.
    AnimatorParameter* ParameterFor(std::string_view name, AnimatorParameterKind kind,
                                    const char* caller);
    const AnimatorParameter* ReadParameter(std::string_view name, AnimatorParameterKind kind,
                                           const char* caller) const;
    bool ConditionHolds(const AnimatorCondition& condition) const;
    const AnimatorParameter* SpeedParameter(const AnimatorState& state) const;
    bool TryTransitions(const AnimatorLayer& layer, AnimatorPlayhead& play);
    void ResetToDefaults();
    void Warn(const std::string& text) const;

    std::shared_ptr<const AnimatorDefinition> definition_;
    std::vector<AnimatorPlayhead> playheads_;  // one per layer of the definition
    std::vector<AnimatorParameter> parameters_;
    float speed_ = 1;
    bool keepStateOnDisable_ = false;
    bool unscaledTime_ = false;
    AnimatorPose restPose_ = AnimatorPose::None;
};

}  // namespace engine
