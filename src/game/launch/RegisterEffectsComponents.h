#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the camera components by name so scene assets can carry them: "CameraMgr",
// "Camera3DScale", "IpadFit" and "WorkerLabelSpacer".
void RegisterEffectsComponents(engine::ComponentRegistry& registry);

}  // namespace game
