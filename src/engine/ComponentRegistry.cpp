/*
 * Maps names from template data to factories that add the matching component to an object. A name
 * has to be registered before Create can find it.
 */
#include "engine/ComponentRegistry.h"

#include "engine/Log.h"

namespace engine {

void ComponentRegistry::Register(std::string name, Factory factory) {
    // Registering a name twice replaces the earlier factory.
    factories_[std::move(name)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view name) const {
    return factories_.find(name) != factories_.end();
}

Component* ComponentRegistry::Create(std::string_view name, GameObject& object) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        Log::Warning("unknown component type in template: " + std::string(name));
        return nullptr;
    }
    return it->second(object);
}

}  // namespace engine
