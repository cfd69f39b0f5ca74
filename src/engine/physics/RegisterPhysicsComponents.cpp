#include "engine/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& /*registry*/) {}

}  // namespace engine
