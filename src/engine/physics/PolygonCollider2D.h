#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A flat outline in the object's local x-y plane, used for touch areas of any shape. It takes
// no part in the 3D queries.
class PolygonCollider2D : public Component {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    const Vec2& offset() const { return offset_; }
    void SetOffset(const Vec2& offset) { offset_ = offset; }

    // Whether a world point (x, y) lies inside the outline as placed in the world and seen
    // along the z axis. Disabled, on an inactive object or with fewer than 3 points: never.
    bool OverlapPoint(const Vec2& worldPoint) const;

    void Load(const nlohmann::json& values) override;

  private:
    std::vector<Vec2> points_;
    Vec2 offset_{0, 0};
};

}  // namespace engine
