#pragma once

#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {
class PolygonCollider2D;
}

namespace game {

// An invisible touch area of any outline: it draws nothing, and a touch hits it only inside the
// 2D polygon collider on the same object.
class NonRectangularButtonImage : public engine::Graphic {
  public:
    bool IsRaycastLocationValid(engine::Vec2 screenPoint) override;

  private:
    engine::Ref<engine::PolygonCollider2D> areaPolygon_;
    bool looked_ = false;
};

}  // namespace game
