#include "engine/ComponentRegistry.h"

namespace engine {

void RegisterMotionComponents(ComponentRegistry& /*registry*/) {}

}  // namespace engine
