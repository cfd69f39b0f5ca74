#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Ref.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Behaviour attached to a scene object. Awake when the object is first active, OnEnable and
// OnDisable as it turns on and off, Start before its first Update, then Update and LateUpdate
// every frame while active and enabled (in creation order), OnDestroy at the end of the frame in
// which it was destroyed. The world calls each of these through a guard: a component that
// throws is logged with its object path and type, and disabled; the frame goes on.
class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }
    Lifetime& lifetime() { return lifetime_; }

    // Values from a template asset, applied before Awake.
    virtual void Load(const nlohmann::json& values);
    // The component's class name, for log lines.
    std::string TypeName() const;
    // "<class name without namespace> on <object name>", to open log lines about it.
    std::string LogLabel() const;

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The defaults note that this type has no per-frame work, so the world stops visiting it.
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class World;

    enum class Call : uint8_t { Awake, OnEnable, OnDisable, Start, Update, LateUpdate, OnDestroy };
    // Runs one lifecycle method; a failure is logged and the component disabled.
    void Invoke(Call call);
    void InvokeFocus(bool focus);
    void InvokePause(bool paused);
    void InvokeQuit();
    void Fail(const char* phase, const char* what);
    // Per-frame work left: not yet started, or Update/LateUpdate not known to be empty.
    bool Ticks() const { return !started_ || hasUpdate_ || hasLateUpdate_; }
    // Sets onEnabled_ and keeps the world's list of components to visit each frame current.
    void SetOnEnabled(bool on);

    static constexpr uint32_t kNoSlot = UINT32_MAX;

    GameObject* owner_ = nullptr;
    Lifetime lifetime_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnabled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    bool destroyPending_ = false;  // Destroy called; freed at the end of the frame
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    bool failed_ = false;         // threw; disabled and logged once
    bool inTickList_ = false;     // in the world's list of enabled components with frame work
    uint32_t allSlot_ = kNoSlot;  // index in the world's list of every component
    uint64_t order_ = 0;          // creation number: the order of the frame's calls
};

}  // namespace engine
