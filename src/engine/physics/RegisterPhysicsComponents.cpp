/*
 * Fills a component registry with the collider types, the rigidbody and the camera, each under a
 * string equal to its class name, so the camera is registered together with the physics types.
 */
#include "engine/ComponentRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<PolygonCollider2D>("PolygonCollider2D");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<Camera>("Camera");
}

}  // namespace engine
