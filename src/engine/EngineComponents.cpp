/*
 * Fills a registry with the engine's component types by passing it to one function per area.
 */
#include "engine/ComponentRegistry.h"

namespace engine {

// These are declared here instead of through headers, so their namespace and parameters must match
// the definitions or linking fails.
void RegisterPhysicsComponents(ComponentRegistry& registry);
void RegisterMotionComponents(ComponentRegistry& registry);
void RegisterTweenComponents(ComponentRegistry& registry);
void RegisterUiComponents(ComponentRegistry& registry);
void RegisterGraphicsComponents(ComponentRegistry& registry);

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterMotionComponents(registry);
    RegisterTweenComponents(registry);
    RegisterUiComponents(registry);
    RegisterGraphicsComponents(registry);
}

}  // namespace engine
