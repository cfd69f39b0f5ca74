#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/Ref.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Behaviour attached to a scene object. Awake when the object is first active, OnEnable and
// OnDisable as it turns on and off, Start before its first Update, then Update and LateUpdate
// every frame while active and enabled (in creation order), OnDestroy at the end of the frame in
// which it was destroyed.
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

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    Lifetime lifetime_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnabled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    bool destroyPending_ = false;  // Destroy called; freed at the end of the frame
};

}  // namespace engine
