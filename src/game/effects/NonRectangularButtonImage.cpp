/*
 * Decides a touch by turning the screen point into a world point and asking the polygon collider
 * whether it lies inside.
 */
#include "game/effects/NonRectangularButtonImage.h"

#include "engine/GameObject.h"
#include "engine/camera/Camera.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Canvas.h"

namespace game {

bool NonRectangularButtonImage::IsRaycastLocationValid(engine::Vec2 screenPoint) {
    // The lookup runs on the first test only, whether or not it finds a collider; with none, every
    // touch misses.
    if (!looked_) {
        looked_ = true;
        areaPolygon_.Reset(gameObject()->GetComponent<engine::PolygonCollider2D>());
    }
    engine::PolygonCollider2D* area = areaPolygon_.Get();
    if (!area) return false;
    engine::Canvas* c = canvas();
    const engine::Camera* camera = c ? c->eventCamera() : nullptr;
    // Overlay canvases have no camera: there the screen point is the world point.
    engine::Vec3 world = camera ? camera->ScreenToWorldPoint(engine::Vec3(screenPoint, 0))
                                : engine::Vec3(screenPoint, 0);
    return area->OverlapPoint(engine::Vec2(world.x, world.y));
}

}  // namespace game
