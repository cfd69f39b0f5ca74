/*
 * Delivers lifecycle calls to a component and keeps its enabled state in step with the world's
 * tick list. Every call into a derived class's handlers passes through a guard that catches
 * exceptions and hands them to Fail. Fail in turn uses SetEnabled, so a failing component still
 * gets the OnDisable that matches an earlier OnEnable.
 */
#include "engine/Component.h"

#include <exception>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetOnEnabled(bool on) {
    onEnabled_ = on;
    if (on)
        world().AddTicking(this);
    else
        world().RemoveTicking(this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or under an inactive object, only the flag changes;
    // GameObject::PropagateActive reads it when the object turns active.
    if (destroyed_ || !awoken_ || !owner_->activeInHierarchy()) return;
    if (enabled && !onEnabled_) {
        // Recorded before the call: if OnEnable throws, Fail disables the component, and
        // SetEnabled must see onEnabled_ set to deliver OnDisable.
        SetOnEnabled(true);
        Invoke(Call::OnEnable);
    } else if (!enabled && onEnabled_) {
        SetOnEnabled(false);
        Invoke(Call::OnDisable);
    }
}

void Component::Load(const nlohmann::json&) {}

std::string Component::TypeName() const {
    // Dereferencing matters here: typeid of a polymorphic object gives its most derived class, not
    // Component.
    return DemangledName(typeid(*this).name());
}

std::string Component::LogLabel() const {
    std::string type = TypeName();
    // Cuts at the last "::", so "a::b::Hen" becomes "Hen"; a name without a namespace stays whole.
    if (size_t colons = type.rfind("::"); colons != std::string::npos) type.erase(0, colons + 2);
    return type + " on " + (owner_ ? owner_->name() : std::string("?"));
}

namespace {
const char* CallName(int call) {
    // Indexed by the value of Component::Call, so the names must stay in the enum's order, and a
    // new call needs its name at the same position.
    static const char* const kNames[] = {"Awake",  "OnEnable",   "OnDisable", "Start",
                                         "Update", "LateUpdate", "OnDestroy"};
    return kNames[call];
}
}  // namespace

void Component::Invoke(Call call) {
    try {
        switch (call) {
            case Call::Awake:
                return Awake();
            case Call::OnEnable:
                return OnEnable();
            case Call::OnDisable:
                return OnDisable();
            case Call::Start:
                return Start();
            case Call::Update:
                return Update();
            case Call::LateUpdate:
                return LateUpdate();
            case Call::OnDestroy:
                return OnDestroy();
        }
    } catch (const std::exception& e) {
        Fail(CallName(static_cast<int>(call)), e.what());
    } catch (...) {
        Fail(CallName(static_cast<int>(call)), "unknown exception");
    }
}

// The focus, pause and quit events have their own guards but end the same way as Invoke: a throw
// disables the component.
void Component::InvokeFocus(bool focus) {
    try {
        OnApplicationFocus(focus);
    } catch (const std::exception& e) {
        Fail("OnApplicationFocus", e.what());
    } catch (...) {
        Fail("OnApplicationFocus", "unknown exception");
    }
}

void Component::InvokePause(bool paused) {
    try {
        OnApplicationPause(paused);
    } catch (const std::exception& e) {
        Fail("OnApplicationPause", e.what());
    } catch (...) {
        Fail("OnApplicationPause", "unknown exception");
    }
}

void Component::InvokeQuit() {
    try {
        OnApplicationQuit();
    } catch (const std::exception& e) {
        Fail("OnApplicationQuit", e.what());
    } catch (...) {
        Fail("OnApplicationQuit", "unknown exception");
    }
}

void Component::Fail(const char* phase, const char* what) {
    // Only the first failure is logged. The flag is not cleared here, so a component that is
    // enabled again and throws again is disabled without another line.
    bool first = !failed_;
    failed_ = true;
    if (first)
        world().log().WriteLine(LogLevel::Error, TypeName() + " on " + owner_->Path() +
                                                     " failed in " + phase + ": " + what +
                                                     "; component disabled");
    // Disabling runs OnDisable; if that throws too it only lands here again, already failed.
    if (enabled_ && !destroyed_) SetEnabled(false);
}

}  // namespace engine
