#include "engine/ComponentRegistry.h"

namespace engine {

void RegisterTweenComponents(ComponentRegistry& /*registry*/) {}

}  // namespace engine
