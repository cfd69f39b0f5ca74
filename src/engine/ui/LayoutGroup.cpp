/*
 * Stacks a group's child elements by rewriting their anchors, size and position. Arrange measures
 * the children, optionally resizes the group to hold them, then walks a cursor along the stacking
 * axis and places each child from the top-left corner. The setters only store a value and mark the
 * object, leaving the arranging to the layout pass. Values already in place are not written again,
 * since the setters of RectTransform mark the element for layout.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool Near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
}
}  // namespace

void LayoutGroup::Arrange() {
    auto* own = gameObject()->GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> items;
    // Child order is stacking order. Children skipped here take up neither room nor a gap.
    for (GameObject* child : gameObject()->children())
        if (child->activeSelf() && !child->destroyed())
            if (auto* rt = child->GetComponent<RectTransform>()) items.push_back(rt);

    const bool vertical = direction_ == Direction::Vertical;
    // These index Vec2, 0 for x and 1 for y, so one piece of code serves both directions.
    const int main = vertical ? 1 : 0;
    const int cross = 1 - main;
    std::vector<Vec2> sizes;
    float used = 0;
    for (RectTransform* rt : items) {
        // Sizes are taken before anything is moved. A child with stretched anchors would change
        // size once the group is resized or its anchors are pinned.
        sizes.push_back(rt->rect().size());
        used += sizes.back()[main];
    }
    // The guard matters because size() is unsigned and size() - 1 would wrap for an empty list.
    // Three items of 50 with a spacing of 10 use 170.
    if (!items.empty()) used += spacing_ * static_cast<float>(items.size() - 1);
    float padMain = vertical ? padding_.top + padding_.bottom : padding_.left + padding_.right;

    if (fitContent_) {
        float want = used + padMain;
        if (std::abs(own->rect().size()[main] - want) > 1e-4f)
            own->SetSizeWithCurrentAnchors(
                vertical ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal, want);
    }
    // Read after the fit, so the inner size below is that of the resized group.
    UiRect r = own->rect();
    Vec2 inner(r.width - padding_.left - padding_.right, r.height - padding_.top - padding_.bottom);
    // TextAnchor runs row by row, three to a row. MiddleRight is 5, so 5 % 3 = 2 gives x 1.0 and 5
    // / 3 = 1 gives y 0.5.
    int a = static_cast<int>(alignment_);
    // Fractions of the free space before the items: x from the left, y from the top.
    Vec2 align(static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f);

    // Offsets of each item's top-left corner from the group's top-left inner corner: x to the
    // right, y downwards.
    float cursor = std::max(0.f, inner[main] - used) * align[main];
    // When the items need more than the inner size, the cursor begins at 0 and they run over the
    // far end, whatever the alignment.
    for (size_t i = 0; i < items.size(); ++i) {
        RectTransform* rt = items[i];
        Vec2 size = sizes[i];
        if (controlCross_) size[cross] = inner[cross];
        Vec2 offset;
        offset[main] = cursor;
        // Free space across the axis may be negative: a child of 140 centred in 100 gets -20 and
        // sticks out evenly on both sides.
        offset[cross] = (inner[cross] - size[cross]) * align[cross];
        cursor += size[main] + spacing_;

        // The local y axis points up, so (0, 1) is the top left. With both anchors on one point
        // the size equals sizeDelta, which lets the measured size be written directly.
        Vec2 corner(0, 1);
        if (rt->anchorMin() != corner || rt->anchorMax() != corner) rt->SetAnchors(corner, corner);
        if (!Near(rt->sizeDelta(), size)) rt->SetSizeDelta(size);
        Vec2 pivot = rt->pivot();
        // Turns the top-left offset into a pivot position and flips y. With a top padding of 10,
        // an offset of 60, a height of 50 and a pivot of 0.5, y is -70 - 25 = -95.
        Vec2 position(padding_.left + offset.x + size.x * pivot.x,
                      -(padding_.top + offset.y) - size.y * (1 - pivot.y));
        if (!Near(rt->anchoredPosition(), position)) rt->SetAnchoredPosition(position);
    }
}

void LayoutGroup::Changed() {
    if (GameObject* o = gameObject()) o->MarkLayout(GameObject::kLayoutSelf);
}

void LayoutGroup::SetPadding(const Padding& p) {
    padding_ = p;
    Changed();
}

void LayoutGroup::SetSpacing(float s) {
    spacing_ = s;
    Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    alignment_ = a;
    Changed();
}

void LayoutGroup::SetControlChildCrossSize(bool on) {
    controlCross_ = on;
    Changed();
}

void LayoutGroup::SetFitContent(bool on) {
    fitContent_ = on;
    Changed();
}

void LayoutGroup::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void LayoutGroup::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    if (const nlohmann::json* padding = read.Find("padding")) {
        // The four numbers follow the member order of Padding. A single number sets all sides, and
        // anything else keeps the old padding and warns.
        float p[4];
        if (JsonFloats(*padding, p, 4))
            padding_ = {p[0], p[1], p[2], p[3]};
        else if (JsonFloat(*padding, p[0]))
            padding_ = {p[0], p[0], p[0], p[0]};
        else
            read.Warn("padding is not [left, right, top, bottom] or a number");
    }
    read.Float("spacing", spacing_);
    int alignment = static_cast<int>(alignment_);
    read.Enum("childAlignment", alignment,
              {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
               "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    alignment_ = static_cast<TextAnchor>(alignment);
    read.Bool("controlChildCrossSize", controlCross_);
    read.Bool("fitContent", fitContent_);
}

}  // namespace engine
