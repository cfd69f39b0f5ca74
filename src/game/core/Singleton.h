#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "game/core/TypeName.h"

namespace game {

// Root of the plain singletons.
class ISingleton {
  public:
    virtual ~ISingleton() = default;
};

// A plain object singleton: one per World, made on first use and gone with the World, so a
// fresh World (a test case, a restart) starts from scratch.
template <class T>
class Singleton : public ISingleton {
  public:
    static T& Instance() { return engine::World::Current().Service<T>(); }
    // The instance if one was made in the current World; never makes one.
    static T* InstanceOrNull() {
        engine::World* world = engine::World::CurrentOrNull();
        return world ? world->FindService<T>() : nullptr;
    }
};

// The per-World slots of the scene singletons, by type.
class SingletonSlots {
  public:
    // The live component in the slot, or null.
    engine::Component* Get(size_t slot) const {
        if (slot >= slots_.size()) return nullptr;
        engine::Component* c = slots_[slot].Get();
        if (!c || c->destroyed() || c->gameObject()->destroyed()) return nullptr;
        return c;
    }
    void Set(size_t slot, engine::Component* component) {
        if (slot >= slots_.size()) slots_.resize(slot + 1);
        slots_[slot] = component;
    }

  private:
    std::vector<engine::Ref<engine::Component>> slots_;  // by engine::TypeSlot
};

// The first live T on an active object of the scene, in root order, depth first.
template <class T>
T* FindInScene(engine::World& world) {
    struct Walk {
        static T* In(engine::GameObject* o) {
            if (o->destroyed() || !o->activeSelf()) return nullptr;
            if (T* t = o->GetComponent<T>()) return t;
            for (engine::GameObject* child : o->children())
                if (T* t = In(child)) return t;
            return nullptr;
        }
    };
    for (engine::GameObject* root : world.Roots())
        if (T* t = Walk::In(root)) return t;
    return nullptr;
}

// A singleton that is a scene component. Instance() finds the one in the scene, or makes an
// object named after the type carrying one. A second one destroys itself and its object when it
// awakes. Derived classes put their wake-up work in OnAwake, which only the instance runs.
template <class T>
class SingletonComponent : public engine::Component {
  public:
    static T& Instance() {
        engine::World& world = engine::World::Current();
        auto& slots = world.Service<SingletonSlots>();
        if (auto* c = slots.Get(engine::TypeSlot<T>())) return *static_cast<T*>(c);
        T* found = FindInScene<T>(world);
        // A new component claims the slot itself while it awakes.
        if (!found) found = world.CreateObject(TypeShortName<T>())->template AddComponent<T>();
        slots.Set(engine::TypeSlot<T>(), found);
        return *found;
    }
    // The instance if there is a live one; never finds or makes one.
    static T* InstanceOrNull() {
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return nullptr;
        auto* slots = world->FindService<SingletonSlots>();
        return slots ? static_cast<T*>(slots->Get(engine::TypeSlot<T>())) : nullptr;
    }

    bool isSingletonInstance() const { return isInstance_; }

  protected:
    void Awake() final {
        if (&Instance() != static_cast<T*>(this)) {
            engine::Log::Warning("has instance destory " + TypeShortName<T>());
            world().Destroy(gameObject());
            return;
        }
        isInstance_ = true;
        OnAwake();
    }
    virtual void OnAwake() {}

  private:
    bool isInstance_ = false;
};

}  // namespace game
