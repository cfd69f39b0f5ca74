#pragma once

#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace game {

// A full-screen blocking image with an optional hole: without a target it swallows every touch;
// with one, touches inside the target's rectangle pass through to what lies below (the control
// a tutorial step points at).
class EventPenetrateProxy : public engine::Image {
  public:
    void SetTarget(engine::Image* target);
    engine::Image* target() const { return target_.Get(); }

    bool IsRaycastLocationValid(engine::Vec2 screenPoint) override;

  private:
    engine::Ref<engine::Image> target_;
};

}  // namespace game
