#include "engine/ComponentRegistry.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& /*registry*/) {}

}  // namespace engine
