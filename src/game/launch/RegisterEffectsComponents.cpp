/*
 * Makes the camera components creatable by name; it needs only the registry, since CameraMgr's
 * Init slot is filled by the LaunchSteps constructor.
 */
#include "game/launch/RegisterEffectsComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/effects/Camera3DScale.h"
#include "game/effects/CameraMgr.h"
#include "game/effects/IpadFit.h"
#include "game/effects/WorkerLabelSpacer.h"

namespace game {

void RegisterEffectsComponents(engine::ComponentRegistry& registry) {
    registry.Register<CameraMgr>("CameraMgr");
    registry.Register<Camera3DScale>("Camera3DScale");
    registry.Register<IpadFit>("IpadFit");
    registry.Register<WorkerLabelSpacer>("WorkerLabelSpacer");
}

}  // namespace game
