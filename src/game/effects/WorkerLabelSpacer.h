#pragma once

#include <deque>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// How far (in screen pixels) each label must rise so that no two overlap: labels lower on the
// screen keep their place and those above them step up past them. centres are the labels'
// screen centres, halfSizes their half widths and heights, in the same order as the answer.
std::vector<float> SpreadLabels(const std::vector<engine::Vec2>& centres,
                                const std::vector<engine::Vec2>& halfSizes);

// Keeps the floating displays over the workers apart on screen: when workers meet, the labels
// of those further back rise above the others, and settle back as they part. Sits in the farm
// scene; reads the workers and the farm camera, changes only the displays' heights.
class WorkerLabelSpacer : public engine::Component {
  public:
    // The display's size in metres (it is drawn facing the camera) and how fast it moves.
    static constexpr float kHalfWidth = 0.78f, kHalfHeight = 0.3f;
    static constexpr float kSettleRate = 10.f;

  protected:
    void LateUpdate() override;

  private:
    struct Label {
        engine::Ref<engine::GameObject> display;
        float baseHeight = 0;
        float lift = 0;  // metres above the base height, as drawn now
    };
    Label* Track(engine::GameObject& display);
    // A deque: LateUpdate keeps pointers to labels while Track adds new ones.
    std::deque<Label> labels_;
    // Kept between frames so a frame allocates nothing for them.
    std::vector<Label*> tracked_, shown_;
    std::vector<engine::Vec3> bases_, worldPoints_, screenPoints_;
    std::vector<engine::Vec2> centres_, halves_;
    std::vector<float> pixelsPerMetre_;
};

}  // namespace game
