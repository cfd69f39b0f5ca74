/*
 * Registers the three motion component types with the given registry, each under a key equal to
 * its class name.
 */
#include "engine/ComponentRegistry.h"
#include "engine/motion/Animator.h"
#include "engine/motion/NavAgent.h"
#include "engine/motion/ParticleEffect.h"

namespace engine {

void RegisterMotionComponents(ComponentRegistry& registry) {
    registry.Register<NavAgent>("NavAgent");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleEffect>("ParticleEffect");
}

}  // namespace engine
