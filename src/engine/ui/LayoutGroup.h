#pragma once

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Stacks the active child elements of a list one after another (top to bottom, or left to
// right) with padding and spacing; the layout pass arranges them when they or the group changed.
// With fitContent the group's own rectangle grows or shrinks along the stacking axis to hold them
// all, which is what a scroll view's content needs. Children are pinned to the top-left corner.
class LayoutGroup : public Component {
  public:
    enum class Direction { Vertical, Horizontal };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Direction direction() const { return direction_; }
    const Padding& padding() const { return padding_; }
    void SetPadding(const Padding& p);
    float spacing() const { return spacing_; }
    void SetSpacing(float s);
    TextAnchor childAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a);
    // Children take the group's inner size across the stacking axis.
    bool controlChildCrossSize() const { return controlCross_; }
    void SetControlChildCrossSize(bool on);
    bool fitContent() const { return fitContent_; }
    void SetFitContent(bool on);

    // Places the children now (the layout pass does it when anything here changed).
    void Arrange();

    void Load(const nlohmann::json& values) override;

  protected:
    explicit LayoutGroup(Direction d) : direction_(d) {}
    void Awake() override;
    void OnEnable() override { Changed(); }

  private:
    void Changed();

    Direction direction_;
    Padding padding_;
    float spacing_ = 0;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool controlCross_ = false;
    bool fitContent_ = false;
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    VerticalLayoutGroup() : LayoutGroup(Direction::Vertical) {}
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    HorizontalLayoutGroup() : LayoutGroup(Direction::Horizontal) {}
};

}  // namespace engine
