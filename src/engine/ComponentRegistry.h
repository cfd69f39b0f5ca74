#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace engine {

class Component;
class GameObject;

// Component types by name, so template assets can name the components they carry.
class ComponentRegistry {
  public:
    using Factory = std::function<Component*(GameObject&)>;

    void Register(std::string name, Factory factory);
    template <class T>
    void Register(std::string name) {
        Register(std::move(name), [](GameObject& o) -> Component* { return o.AddComponent<T>(); });
    }
    bool Has(std::string_view name) const;
    // Adds the named component to the object; null (and a log line) when the name is unknown.
    Component* Create(std::string_view name, GameObject& object) const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// Registers the engine's own component types (colliders, widgets, ...).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
