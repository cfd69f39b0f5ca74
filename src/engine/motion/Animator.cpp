/*
 * Runs layered state machines for a game object and builds them from JSON. Load fetches a
 * read-only definition, which several animators may share, then copies its parameters and makes
 * one playhead per layer for this animator alone. Update passes the frame time to Advance, which
 * moves each playhead and then tries that layer's transitions against the parameters the setters
 * have written. Playheads match the definition's layers by index, and conditions reach parameters
 * by index, so neither list may be reordered.
 */
#include "engine/motion/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

const char* AnimatorParameterKindName(AnimatorParameterKind kind) {
    switch (kind) {
        case AnimatorParameterKind::Bool:
            return "bool";
        case AnimatorParameterKind::Float:
            return "float";
        case AnimatorParameterKind::Int:
            return "int";
        case AnimatorParameterKind::Trigger:
            return "trigger";
    }
    return "?";
}

// Gives every kind as a float so that ConditionHolds needs one comparison for all of them; bools
// and triggers count as 1 or 0. Integers beyond 2^24 may be rounded.
float AnimatorParameter::NumericValue() const {
    switch (kind) {
        case AnimatorParameterKind::Float:
            return floatValue;
        case AnimatorParameterKind::Int:
            return static_cast<float>(intValue);
        default:
            return boolValue ? 1.f : 0.f;
    }
}

namespace {

using nlohmann::json;

// Puts a layer at a normalised time of its current state: loops split off for looping states,
// clamped to 0..1 for the others.
void PlaceAt(const AnimatorLayer& layer, AnimatorPlayhead& play, double normalized) {
    // The caller makes sure that current is a valid index; -1 would turn into a huge one in the
    // cast.
    const AnimatorState& state = layer.states[static_cast<size_t>(play.current)];
    if (!std::isfinite(normalized)) normalized = 0;
    if (!state.loop) {
        play.loops = 0;
        play.time = static_cast<float>(std::clamp(normalized, 0.0, 1.0));
        return;
    }
    // Floor splits the time into passes and a place within the pass: 2.25 gives 2 loops at 0.25,
    // while -0.25 gives floor -1 and so 0.75, with the loops then set to 0.
    double whole = std::floor(normalized);
    double fraction = normalized - whole;
    if (whole < 0) whole = 0;  // running backwards wraps within the first pass
    // The cap keeps the value within int, since converting a double that does not fit is
    // undefined.
    play.loops = static_cast<int>(std::min(whole, 1e9));
    play.time = static_cast<float>(fraction);
    if (play.time >= 1.f) play.time = 0;  // a fraction a hair below 1 rounded up
}

// A layer without states gets -1, which Advance and GetCurrentStateInfo check before they index
// the states.
AnimatorPlayhead StartOf(const AnimatorLayer& layer) {
    AnimatorPlayhead play;
    play.current = layer.states.empty() ? -1 : layer.defaultState;
    return play;
}

// Returns the first exact match or -1. The loader also uses that -1 as the mark of an any-state
// transition.
int IndexOf(const AnimatorLayer& layer, std::string_view name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Leaves kind untouched when the text is unknown, so the result has to be checked before kind is
// read.
bool ParseKind(std::string_view text, AnimatorParameterKind& kind) {
    if (text == "bool")
        kind = AnimatorParameterKind::Bool;
    else if (text == "float")
        kind = AnimatorParameterKind::Float;
    else if (text == "int")
        kind = AnimatorParameterKind::Int;
    else if (text == "trigger")
        kind = AnimatorParameterKind::Trigger;
    else
        return false;
    return true;
}

// ParsePose is driven by this table alone: a pose without a row here cannot be named in a
// template.
constexpr std::pair<AnimatorPose, const char*> kPoseNames[] = {
    {AnimatorPose::None, "none"},   {AnimatorPose::Shrink, "shrink"},
    {AnimatorPose::PopIn, "popIn"}, {AnimatorPose::Squat, "squat"},
    {AnimatorPose::Peck, "peck"},   {AnimatorPose::Bend, "bend"},
    {AnimatorPose::Bob, "bob"},     {AnimatorPose::Drift, "drift"},
    {AnimatorPose::Lift, "lift"},   {AnimatorPose::Pop, "pop"},
    {AnimatorPose::Pulse, "pulse"}, {AnimatorPose::Breathe, "breathe"},
    {AnimatorPose::Pace, "pace"}};

// The template's spelling ("popIn"); false for an unknown name.
bool ParsePose(std::string_view text, AnimatorPose& pose) {
    for (const auto& [value, name] : kPoseNames)
        if (text == name) {
            pose = value;
            return true;
        }
    return false;
}

}  // namespace

// Sets up one layer without states and its playhead, so definition_ is not null and the two lists
// match in length even before Load has run.
Animator::Animator() {
    auto empty = std::make_shared<AnimatorDefinition>();
    empty->layers.emplace_back().name = "Base Layer";
    definition_ = std::move(empty);
    playheads_.emplace_back();
}

void Animator::Warn(const std::string& text) const {
    Log::Warning("Animator on " + (gameObject() ? gameObject()->name() : std::string("?")) + ": " +
                 text);
}

// --- states -------------------------------------------------------------------------------

const AnimatorLayer* Animator::layer(int index) const {
    // An index out of range gives null, which HasState answers with false and GetCurrentStateInfo
    // with a default info.
    if (index < 0 || index >= layerCount()) return nullptr;
    return &definition_->layers[static_cast<size_t>(index)];
}

bool Animator::HasState(std::string_view state, int layerIndex) const {
    const AnimatorLayer* l = layer(layerIndex);
    return l && IndexOf(*l, state) >= 0;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layerIndex) const {
    AnimatorStateInfo info;
    const AnimatorLayer* l = layer(layerIndex);
    if (!l) return info;
    const AnimatorPlayhead& play = playheads_[static_cast<size_t>(layerIndex)];
    if (play.current < 0) return info;
    const AnimatorState& s = l->states[static_cast<size_t>(play.current)];
    info.name = s.name;
    // This is the place within the current pass, without the finished loops: a looping state 2.25
    // passes in reports 0.25 here and 2 in completedLoops.
    info.normalizedTime = play.time;
    info.length = s.length;
    info.loop = s.loop;
    // A state that does not loop is held at time 1 when it ends, and that counts as its one
    // completed pass.
    info.completedLoops = s.loop ? play.loops : (play.time >= 1.f ? 1 : 0);
    info.pose = s.pose;
    return info;
}

// Switches a layer straight to a state, without looking at transitions or touching triggers. A
// negative layer index searches the layers in order and takes the first that has the state;
// otherwise only the given layer is searched. When nothing matches it warns, returns false and
// leaves the playheads as they were.
bool Animator::Play(std::string_view state, int layerIndex, float normalizedTime) {
    int found = -1, stateIndex = -1;
    if (layerIndex < 0) {
        for (int i = 0; i < layerCount() && found < 0; ++i) {
            stateIndex = IndexOf(definition_->layers[static_cast<size_t>(i)], state);
            if (stateIndex >= 0) found = i;
        }
    } else if (layerIndex < layerCount()) {
        stateIndex = IndexOf(definition_->layers[static_cast<size_t>(layerIndex)], state);
        if (stateIndex >= 0) found = layerIndex;
    }
    if (found < 0) {
        Warn("no state \"" + std::string(state) + "\"" +
             (layerIndex >= 0 ? " on layer " + std::to_string(layerIndex) : std::string()));
        return false;
    }
    AnimatorPlayhead& play = playheads_[static_cast<size_t>(found)];
    // Without an explicit time, asking for the state that is already current changes nothing, so
    // Play may be called every frame without restarting it. Another state starts at 0. An explicit
    // time moves the playhead even when the state is already current.
    if (normalizedTime == kKeepTime || std::isnan(normalizedTime)) {
        if (play.current == stateIndex) return true;
        normalizedTime = 0;
    }
    // The state has to be set before PlaceAt, which reads the loop flag of the current state to
    // decide between wrapping and clamping.
    play.current = stateIndex;
    PlaceAt(definition_->layers[static_cast<size_t>(found)], play, normalizedTime);
    return true;
}

// Zero and negative speeds are accepted: zero holds the playheads in place and a negative one runs
// states backwards.
void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Warn("speed is not finite; 1 used");
        speed = 1;
    }
    speed_ = speed;
}

void Animator::Advance(float seconds) {
    // A zero or unusable time step only skips the movement. Transitions are still tried below, so
    // a trigger can change the state even when no time passes.
    const bool still = !std::isfinite(seconds) || seconds == 0;
    for (size_t i = 0; i < playheads_.size(); ++i) {
        const AnimatorLayer& l = definition_->layers[i];
        AnimatorPlayhead& play = playheads_[i];
        if (play.current < 0) continue;
        if (!still) {
            const AnimatorState& s = l.states[static_cast<size_t>(play.current)];
            // The animator's speed, the state's speed and, if named, a float parameter are
            // multiplied. A speed parameter that does not exist or is of another kind leaves the
            // rate as it is.
            float rate = speed_ * s.speed;
            if (!s.speedParameter.empty()) {
                const AnimatorParameter* p = SpeedParameter(s);
                if (p && p->kind == AnimatorParameterKind::Float) rate *= p->floatValue;
            }
            // Converts seconds into a share of the state's length: 0.1 s at rate 2 in a state of
            // 0.5 s is a step of 0.4. From 2 loops and time 0.9 that makes 3.3, which PlaceAt
            // splits into 3 loops and 0.3. The loader keeps the length above 0, so the division
            // holds.
            double step = static_cast<double>(seconds) * rate / s.length;
            // SetFloat lets infinity through, so a speed parameter can make the step infinite or
            // NaN; the playhead then stays where it is.
            if (std::isfinite(step))
                PlaceAt(l, play, play.loops + static_cast<double>(play.time) + step);
        }
        // Layers are handled in order and share the parameters, so a trigger used up by layer 0 is
        // already clear when layer 1 is tested.
        TryTransitions(l, play);
    }
}

// Parameters are only ever added, so a declared one keeps its place; one the template left out
// (SetFloat may add it later) is looked up by name.
const AnimatorParameter* Animator::SpeedParameter(const AnimatorState& s) const {
    // The index is fixed when the definition is built and stays right for this animator's own
    // list, which starts as a copy of the definition's.
    if (s.speedIndex >= 0) return &parameters_[static_cast<size_t>(s.speedIndex)];
    return FindParameter(s.speedParameter);
}

// Compares as floats, with exact equality. IsSet holds for any value other than 0, so it also
// works on number parameters.
bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    const AnimatorParameter& p = parameters_[static_cast<size_t>(c.parameterIndex)];
    const float v = p.NumericValue();
    switch (c.op) {
        case AnimatorCondition::Op::IsSet:
            return v != 0;
        case AnimatorCondition::Op::Equals:
            return v == c.threshold;
        case AnimatorCondition::Op::NotEquals:
            return v != c.threshold;
        case AnimatorCondition::Op::Greater:
            return v > c.threshold;
        case AnimatorCondition::Op::Less:
            return v < c.threshold;
    }
    return false;
}

// Takes at most one transition per call. Any-state transitions go first and so win over those of
// the current state; within each group the order of the template decides. The layer must have a
// current state.
bool Animator::TryTransitions(const AnimatorLayer& l, AnimatorPlayhead& play) {
    for (int pass = 0; pass < 2; ++pass) {
        const bool anyState = pass == 0;
        // Slot 0 holds the any-state transitions and slot i + 1 those leaving state i, as
        // IndexTransitions laid them out.
        for (int index : l.transitionsFrom[anyState ? 0 : static_cast<size_t>(play.current) + 1]) {
            const AnimatorTransition& t = l.transitions[static_cast<size_t>(index)];
            // Without this check an any-state transition whose condition stays true would restart
            // its own target on each call; toSelf asks for just that.
            if (anyState && t.to == play.current && !t.toSelf) continue;
            if (t.hasExitTime) {
                const AnimatorState& s = l.states[static_cast<size_t>(play.current)];
                // A state that does not loop never gets past time 1, so an exit time of 1.5 would
                // never be reached and counts as 1. For a looping state the passes add up: 2.5
                // waits for two and a half of them.
                const double need = s.loop ? t.exitTime : std::min(t.exitTime, 1.f);
                if (play.loops + static_cast<double>(play.time) < need) continue;
            }
            bool holds = true;
            for (const AnimatorCondition& c : t.conditions) holds = holds && ConditionHolds(c);
            if (!holds) continue;
            // Triggers are cleared only once all the conditions hold. A transition that fails on
            // another condition leaves them set, for a later transition or a later frame.
            for (const AnimatorCondition& c : t.conditions)
                if (AnimatorParameter& p = parameters_[static_cast<size_t>(c.parameterIndex)];
                    p.kind == AnimatorParameterKind::Trigger)
                    p.boolValue = false;
            play.current = t.to;
            // The offset is a normalised time in the new state, so current must already point at
            // that state.
            PlaceAt(l, play, t.offset);
            return true;
        }
    }
    return false;
}

// --- parameters ---------------------------------------------------------------------------

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
    for (const AnimatorParameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

AnimatorParameter* Animator::FindMutable(std::string_view name) {
    // Casting the const away is sound here, as this method is not const and parameters_ is
    // therefore a mutable list.
    return const_cast<AnimatorParameter*>(FindParameter(name));
}

// Finds the parameter a setter writes to, or adds one of the setter's kind when the name is new. A
// parameter of another kind is never converted: the caller gets null and writes nothing. The
// pointer leads into a vector, so it must be used before another parameter is added.
AnimatorParameter* Animator::ParameterFor(std::string_view name, AnimatorParameterKind kind,
                                          const char* caller) {
    if (AnimatorParameter* p = FindMutable(name)) {
        if (p->kind == kind) return p;
        Warn(std::string(caller) + " on " + AnimatorParameterKindName(p->kind) + " parameter \"" +
             std::string(name) + "\" ignored");
        return nullptr;
    }
    AnimatorParameter added;
    added.name = std::string(name);
    added.kind = kind;
    parameters_.push_back(std::move(added));
    return &parameters_.back();
}

// Looks up a parameter for a getter. An unknown name quietly gives null and, unlike in the
// setters, adds nothing; a wrong kind also gives null but warns. The getters then return false or
// 0.
const AnimatorParameter* Animator::ReadParameter(std::string_view name, AnimatorParameterKind kind,
                                                 const char* caller) const {
    const AnimatorParameter* p = FindParameter(name);
    if (!p) return nullptr;
    // A trigger keeps its state in boolValue, so GetBool may read it; SetBool on a trigger is
    // still refused.
    bool fits = p->kind == kind ||
                (kind == AnimatorParameterKind::Bool && p->kind == AnimatorParameterKind::Trigger);
    if (fits) return p;
    Warn(std::string(caller) + " on " + AnimatorParameterKindName(p->kind) + " parameter \"" +
         std::string(name) + "\"");
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (AnimatorParameter* p = ParameterFor(name, AnimatorParameterKind::Bool, "SetBool"))
        p->boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    const AnimatorParameter* p = ReadParameter(name, AnimatorParameterKind::Bool, "GetBool");
    return p && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
    // A NaN would fail Equals, Greater and Less alike, and as a speed it would stop the state from
    // moving.
    if (std::isnan(value)) {
        Warn("SetFloat \"" + std::string(name) + "\" with NaN ignored");
        return;
    }
    if (AnimatorParameter* p = ParameterFor(name, AnimatorParameterKind::Float, "SetFloat"))
        p->floatValue = value;
}

float Animator::GetFloat(std::string_view name) const {
    const AnimatorParameter* p = ReadParameter(name, AnimatorParameterKind::Float, "GetFloat");
    return p ? p->floatValue : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (AnimatorParameter* p = ParameterFor(name, AnimatorParameterKind::Int, "SetInteger"))
        p->intValue = value;
}

int Animator::GetInteger(std::string_view name) const {
    const AnimatorParameter* p = ReadParameter(name, AnimatorParameterKind::Int, "GetInteger");
    return p ? p->intValue : 0;
}

// The trigger stays set until a transition uses it, ResetTrigger clears it, or the animator is
// reset or loaded again. Setting it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    if (AnimatorParameter* p = ParameterFor(name, AnimatorParameterKind::Trigger, "SetTrigger"))
        p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    // Looks up without adding, so resetting an unknown trigger does not create a parameter.
    AnimatorParameter* p = FindMutable(name);
    if (!p) return;
    if (p->kind != AnimatorParameterKind::Trigger) {
        Warn("ResetTrigger on " + std::string(AnimatorParameterKindName(p->kind)) +
             " parameter \"" + std::string(name) + "\" ignored");
        return;
    }
    p->boolValue = false;
}

// Unlike GetBool, this answers false without a warning when the parameter is of another kind.
bool Animator::IsTriggerSet(std::string_view name) const {
    const AnimatorParameter* p = FindParameter(name);
    return p && p->kind == AnimatorParameterKind::Trigger && p->boolValue;
}

// --- lifecycle ----------------------------------------------------------------------------

void Animator::ResetToDefaults() {
    // Each layer returns to the start of its default state. Parameters added at run time are reset
    // too but stay in the list, and the speed is left as it was set.
    for (size_t i = 0; i < playheads_.size(); ++i) playheads_[i] = StartOf(definition_->layers[i]);
    for (AnimatorParameter& p : parameters_) {
        p.boolValue = p.kind == AnimatorParameterKind::Trigger ? false : p.defaultBool;
        p.floatValue = p.defaultFloat;
        p.intValue = p.defaultInt;
    }
}

void Animator::OnDisable() {
    // With keepStateOnDisable_ on, states, times and parameters all survive, including triggers
    // not yet used.
    if (!keepStateOnDisable_) ResetToDefaults();
}

void Animator::Update() {
    const Time& t = world().time();
    Advance(unscaledTime_ ? t.unscaledDeltaTime() : t.deltaTime());
}

// --- template -----------------------------------------------------------------------------

namespace {

// Turns template JSON into definition structs. Bad entries are logged and mostly skipped or
// replaced by a default, so one mistake does not stop the rest from loading. It writes parameters
// into the list of the definition being built, which all layers share, so that definition must
// outlive the loader.
struct Loader {
    std::vector<AnimatorParameter>& parameters;
    std::string where;
    std::string path;  // the object's path, which names the template it came from

    void Warn(const std::string& text) const { Log::Warning(where + ": " + text); }

    void WarnPose(const std::string& text) const {
        Log::Warning("Animator on " + path + ": " + text + "; no motion");
    }

    // The motion an entry's "pose" names: none when it is missing, unknown or does not fit.
    AnimatorPose ReadPose(const json& entry, std::string_view key, const std::string& owner,
                          bool pace) const {
        std::string text;
        JsonValues(entry, where).String(key, text);
        if (text.empty()) return AnimatorPose::None;
        AnimatorPose pose = AnimatorPose::None;
        if (!ParsePose(text, pose)) {
            WarnPose("unknown pose \"" + text + "\" for " + owner);
            return AnimatorPose::None;
        }
        // With pace true only Pace fits, and with pace false everything but Pace does. None fits
        // both, so spelling out "none" gives no warning.
        if (pose != AnimatorPose::None && (pose == AnimatorPose::Pace) != pace) {
            WarnPose("pose \"" + text + "\" does not fit " + owner);
            return AnimatorPose::None;
        }
        return pose;
    }

    // A bool can show any pose but Pace and a float only Pace. Ints and triggers show none, and a
    // "pose" key on them is reported rather than passed over.
    AnimatorPose ParameterPose(const json& entry, const AnimatorParameter& p) const {
        const std::string owner =
            AnimatorParameterKindName(p.kind) + std::string(" parameter \"") + p.name + "\"";
        if (p.kind == AnimatorParameterKind::Bool) return ReadPose(entry, "pose", owner, false);
        if (p.kind == AnimatorParameterKind::Float) return ReadPose(entry, "pose", owner, true);
        if (entry.contains("pose")) WarnPose(owner + " cannot show a pose");
        return AnimatorPose::None;
    }

    void LoadParameters(const json& list) {
        if (!list.is_array()) {
            Warn("\"parameters\" should be a list");
            return;
        }
        for (const json& entry : list) {
            JsonValues read(entry, where);
            std::string name, type;
            read.String("name", name);
            read.String("type", type);
            // Stays unset until ParseKind succeeds; the check below skips the entry otherwise, so
            // it is not read before then.
            AnimatorParameterKind kind;
            if (name.empty() || !ParseKind(type, kind)) {
                Warn("parameter \"" + name + "\" of type \"" + type +
                     "\" skipped: it needs a name and a type (bool, float, int or trigger)");
                continue;
            }
            // Names have to be unique, as conditions and setters find a parameter by name and
            // would only reach the first.
            if (Find(name)) {
                Warn("parameter \"" + name + "\" declared twice; the first kept");
                continue;
            }
            AnimatorParameter p;
            p.name = name;
            p.kind = kind;
            switch (kind) {
                case AnimatorParameterKind::Bool:
                    read.Bool("default", p.defaultBool);
                    break;
                case AnimatorParameterKind::Float:
                    read.Float("default", p.defaultFloat);
                    break;
                case AnimatorParameterKind::Int:
                    read.Int("default", p.defaultInt);
                    break;
                case AnimatorParameterKind::Trigger:
                    break;
            }
            p.pose = ParameterPose(entry, p);
            // Load copies this list as it stands, so the current values must already equal the
            // defaults.
            p.boolValue = p.defaultBool;
            p.floatValue = p.defaultFloat;
            p.intValue = p.defaultInt;
            parameters.push_back(std::move(p));
        }
    }

    // The pointer is good only until the next parameter is added, since the vector may then move
    // its elements.
    AnimatorParameter* Find(std::string_view name) {
        for (AnimatorParameter& p : parameters)
            if (p.name == name) return &p;
        return nullptr;
    }

    // Frames ask which transitions leave the current state; the answer is kept per state.
    static void IndexTransitions(AnimatorLayer& layer) {
        // An any-state transition has from -1 and lands in slot 0; one from state 2 lands in slot
        // 3. Three states therefore need four slots. This must run after all states and
        // transitions are in, and it keeps their order, which decides which one fires first.
        layer.transitionsFrom.assign(layer.states.size() + 1, {});
        for (size_t i = 0; i < layer.transitions.size(); ++i)
            layer.transitionsFrom[static_cast<size_t>(layer.transitions[i].from + 1)].push_back(
                static_cast<int>(i));
    }

    // States are loaded first because the default state and the transitions refer to them by name
    // and are resolved to indices here.
    AnimatorLayer LoadLayer(const json& d, std::string fallbackName) {
        JsonValues read(d, where);
        AnimatorLayer layer;
        layer.name = std::move(fallbackName);
        read.String("name", layer.name);
        if (auto it = d.find("states"); it != d.end()) {
            if (!it->is_array())
                Warn("\"states\" should be a list");
            else
                for (const json& entry : *it) LoadState(layer, entry);
        }
        std::string def;
        read.String("defaultState", def);
        if (!def.empty()) {
            int index = IndexOf(layer, def);
            if (index < 0) Warn("default state \"" + def + "\" is not a state; the first used");
            // An unknown name gives -1, which becomes 0, the first state. With no states at all
            // the 0 is harmless, since StartOf checks for that.
            layer.defaultState = std::max(index, 0);
        }
        if (auto it = d.find("transitions"); it != d.end()) {
            if (!it->is_array())
                Warn("\"transitions\" should be a list");
            else
                for (const json& entry : *it) LoadTransition(layer, entry);
        }
        IndexTransitions(layer);
        return layer;
    }

    void LoadState(AnimatorLayer& layer, const json& entry) {
        AnimatorState s;
        // A bare string is short for a state with that name and default settings. An entry that is
        // neither string nor object keeps an empty name and is dropped by the check below.
        if (entry.is_string()) {
            s.name = entry.get<std::string>();
        } else if (entry.is_object()) {
            JsonValues read(entry, where);
            read.String("name", s.name);
            read.Float("length", s.length);
            read.Bool("loop", s.loop);
            read.Float("speed", s.speed);
            read.String("speedParameter", s.speedParameter);
            s.pose = ReadPose(entry, "pose", "state \"" + s.name + "\"", false);
        }
        if (s.name.empty()) {
            Warn("a state needs a name; skipped");
            return;
        }
        if (IndexOf(layer, s.name) >= 0) {
            Warn("state \"" + s.name + "\" listed twice; the first kept");
            return;
        }
        // Advance divides by the length. Writing the test as "not above 0" also catches NaN, which
        // a plain "<= 0" would let through.
        if (!(s.length > 0) || !std::isfinite(s.length)) {
            Warn("state \"" + s.name + "\" needs a length above 0; 1 s used");
            s.length = 1;
        }
        // Only values that are not finite are replaced; 0 (a held pose) and negative speeds
        // (backwards) are kept.
        if (!std::isfinite(s.speed)) s.speed = 1;
        layer.states.push_back(std::move(s));
    }

    void LoadTransition(AnimatorLayer& layer, const json& entry) {
        if (!entry.is_object()) {
            Warn("a transition should be an object; skipped");
            return;
        }
        JsonValues read(entry, where);
        AnimatorTransition t;
        // A transition without "from" can start in any state.
        std::string from = "*", to;
        read.String("from", from);
        read.String("to", to);
        // Any-state transitions are stored with from -1, the same value as a failed lookup, so
        // only "*" and "any" may keep it. The lookup comes first, so a state that is really named
        // "any" is taken as that state.
        t.from = IndexOf(layer, from);
        if (t.from < 0 && from != "*" && from != "any") {
            Warn("transition from unknown state \"" + from + "\"; skipped");
            return;
        }
        t.to = IndexOf(layer, to);
        if (t.to < 0) {
            Warn("transition to unknown state \"" + to + "\"; skipped");
            return;
        }
        // The key being there is what makes the transition wait; even an exit time of 0 counts as
        // one. Negative times become 0.
        if (read.Find("exitTime")) {
            t.hasExitTime = true;
            read.Float("exitTime", t.exitTime);
            t.exitTime = std::max(0.f, t.exitTime);
        }
        read.Float("offset", t.offset);
        read.Bool("toSelf", t.toSelf);
        if (auto it = entry.find("conditions"); it != entry.end()) {
            if (!it->is_array())
                Warn("\"conditions\" should be a list");
            else
                for (const json& c : *it)
                    if (!LoadCondition(t, c)) return;
        }
        // With neither a condition nor an exit time nothing would hold the transition back. From
        // any state it is dropped; from a named state it waits for the default exit time.
        if (t.conditions.empty() && !t.hasExitTime) {
            if (t.from < 0) {
                Warn("any-state transition to \"" + to + "\" has no condition; skipped");
                return;
            }
            t.hasExitTime = true;  // without it the transition would fire at once
        }
        layer.transitions.push_back(std::move(t));
    }

    // False when the condition cannot be read: the whole transition is then dropped, since a
    // transition missing one of its conditions would fire when it should not.
    bool LoadCondition(AnimatorTransition& t, const json& c) {
        AnimatorCondition cond;
        JsonValues(c, where).String("parameter", cond.parameter);
        if (cond.parameter.empty()) {
            Warn("a condition needs a parameter; transition skipped");
            return false;
        }
        static constexpr std::pair<const char*, AnimatorCondition::Op> kOps[] = {
            {"equals", AnimatorCondition::Op::Equals},
            {"notEquals", AnimatorCondition::Op::NotEquals},
            {"greater", AnimatorCondition::Op::Greater},
            {"less", AnimatorCondition::Op::Less}};
        const json* value = nullptr;
        // One comparison counts per condition, the first in table order: with both "equals" and
        // "greater" given, only "equals" is tested.
        for (const auto& [key, op] : kOps) {
            if (auto it = c.find(key); it != c.end()) {
                cond.op = op;
                value = &*it;
                break;
            }
        }
        // A condition without a comparison is taken to mean a trigger.
        AnimatorParameterKind implied = AnimatorParameterKind::Trigger;
        if (value) {
            if (value->is_boolean()) {
                cond.threshold = value->get<bool>() ? 1.f : 0.f;
                implied = AnimatorParameterKind::Bool;
            } else if (value->is_number()) {
                cond.threshold = value->get<float>();
                // Whole numbers imply an int only when tested for equality: "equals": 3 gives an
                // int, but "greater": 3 and "equals": 0.5 give a float.
                implied = value->is_number_integer() && cond.op != AnimatorCondition::Op::Greater &&
                                  cond.op != AnimatorCondition::Op::Less
                              ? AnimatorParameterKind::Int
                              : AnimatorParameterKind::Float;
            } else {
                Warn("condition on \"" + cond.parameter +
                     "\" compares with something that is neither a number nor true/false; "
                     "transition skipped");
                return false;
            }
        }
        // Conditions may name parameters the list left out; their kind follows the comparison.
        AnimatorParameter* known = Find(cond.parameter);
        if (!known) {
            AnimatorParameter p;
            p.name = cond.parameter;
            p.kind = implied;
            // The parameter stays in the list even when a later condition causes the transition to
            // be dropped.
            parameters.push_back(std::move(p));
            known = &parameters.back();
        }
        // Taken after the possible push_back, which may move the list. An index is stored rather
        // than a pointer because each animator tests its own copy of the parameters.
        cond.parameterIndex = static_cast<int>(known - parameters.data());
        t.conditions.push_back(std::move(cond));
        return true;
    }
};

}  // namespace

namespace {

// Builds a whole definition from one animator's values. The owner must already be on a game
// object, whose path goes into the pose warnings.
AnimatorDefinition BuildDefinition(const json& values, const Animator& owner) {
    AnimatorDefinition d;
    JsonValues read(values, owner);
    Loader loader{d.parameters, read.where(), owner.gameObject()->Path()};
    read.Float("speed", d.speed);
    bool flag = false;
    // These settings are stored only when the template gives them, so Load can tell "not given"
    // from false and leave the animator's own setting alone.
    if (read.Bool("keepStateOnDisable", flag)) d.keepStateOnDisable = flag;
    if (read.Bool("unscaledTime", flag)) d.unscaledTime = flag;
    d.restPose = loader.ReadPose(values, "restPose", "the rest pose", false);
    // Declared parameters must come before the layers. Otherwise a condition would first add the
    // parameter with a guessed kind, and the real declaration would then be dropped as a
    // duplicate.
    if (auto it = values.find("parameters"); it != values.end()) loader.LoadParameters(*it);
    if (auto it = values.find("layers"); it != values.end()) {
        if (!it->is_array()) {
            loader.Warn("\"layers\" should be a list");
        } else {
            // Counts only the entries that are objects, so a skipped entry leaves no gap: a number
            // followed by two objects gives "Layer 0" and "Layer 1".
            int n = 0;
            for (const json& entry : *it) {
                if (!entry.is_object()) {
                    loader.Warn("a layer should be an object; skipped");
                    continue;
                }
                d.layers.push_back(loader.LoadLayer(entry, "Layer " + std::to_string(n++)));
            }
        }
    }
    // Without usable layers the values themselves are read as a single layer, so a simple template
    // can put "states" and "transitions" at the top. The definition thus has at least one layer.
    if (d.layers.empty()) d.layers.push_back(loader.LoadLayer(values, "Base Layer"));
    // Every parameter a condition names is known by now; speed parameters left out stay -1.
    for (AnimatorLayer& l : d.layers)
        for (AnimatorState& state : l.states)
            if (AnimatorParameter* p = loader.Find(state.speedParameter);
                p && !state.speedParameter.empty())
                state.speedIndex = static_cast<int>(p - d.parameters.data());
    return d;
}

// The definitions built in this run, by the text of the values they came from. One whose
// building logged anything is not kept: each animator loaded from such values logs its own
// lines, naming its own object.
class AnimatorDefinitions {
  public:
    // Returns a shared definition when an equal one is still in use and builds it otherwise. The
    // key is the dumped JSON, in which nlohmann sorts object keys, so templates that differ only
    // in key order or spacing share one.
    std::shared_ptr<const AnimatorDefinition> For(const json& values, const Animator& owner) {
        std::string key = values.dump();
        if (auto it = built_.find(key); it != built_.end())
            if (auto shared = it->second.lock()) return shared;
        Log& log = owner.world().log();
        bool logged = false;
        // The listener holds a reference to the local flag, so it has to be removed before this
        // call returns.
        int listener = log.AddListener([&logged](const LogLine&) { logged = true; });
        auto made = std::make_shared<const AnimatorDefinition>(BuildDefinition(values, owner));
        log.RemoveListener(listener);
        if (!logged) built_[std::move(key)] = made;
        return made;
    }

  private:
    // Weak pointers leave ownership with the animators, so the cache alone does not keep a
    // definition alive.
    std::unordered_map<std::string, std::weak_ptr<const AnimatorDefinition>> built_;
};

}  // namespace

void Animator::Load(const nlohmann::json& values) {
    // Needs the world and the game object to be set already, as the service and the warnings use
    // them.
    definition_ = world().Service<AnimatorDefinitions>().For(values, *this);
    const AnimatorDefinition& d = *definition_;
    // A copy of its own, so setters change this animator and not the others that share the
    // definition. Values set and parameters added before this load are lost.
    parameters_ = d.parameters;
    SetSpeed(d.speed);
    if (d.keepStateOnDisable) keepStateOnDisable_ = *d.keepStateOnDisable;
    if (d.unscaledTime) unscaledTime_ = *d.unscaledTime;
    restPose_ = d.restPose;
    // Rebuilt from the new definition, since Advance and ResetToDefaults index its layers by
    // playhead position.
    playheads_.clear();
    for (const AnimatorLayer& l : d.layers) playheads_.push_back(StartOf(l));
}

}  // namespace engine
