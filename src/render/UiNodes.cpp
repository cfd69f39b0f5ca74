/*
 * Keeps, for each object asked about, its components sorted by drawing role and its last world
 * matrix, so that repeated frames skip the casts and the matrix product. Of finds or refreshes the
 * entry, and PlacedWorld reads and updates the placement stored in that same node. Sorting again
 * resets the whole node, which discards the placement as well.
 */
#include "render/UiNodes.h"

#include <cstring>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace render {

// The reference stays valid while other objects are added, because unordered_map does not move its
// elements; EndFrame is what removes entries.
UiNode& UiNodes::Of(const engine::GameObject& object) {
    Entry& e = entries_[&object];
    e.lastUsed = frame_;
    // Stamps are unique in a world, so a new object at an old address never matches.
    if (!e.sorted || e.stamp != object.componentsStamp()) {
        e.stamp = object.componentsStamp();
        e.sorted = true;
        Sort(object, e.node);
    }
    return e.node;
}

void UiNodes::Sort(const engine::GameObject& object, UiNode& node) {
    node = UiNode{};
    for (const auto& c : object.components()) {
        engine::Component* comp = c.get();
        if (comp->destroyed()) continue;
        if (auto* g = dynamic_cast<engine::Graphic*>(comp)) {
            node.graphics.push_back(
                {g, dynamic_cast<engine::Image*>(g), dynamic_cast<engine::Text*>(g)});
        } else if (auto* r = dynamic_cast<engine::RectTransform*>(comp)) {
            if (!node.rect) node.rect = r;
        } else if (auto* a = dynamic_cast<engine::Animator*>(comp)) {
            if (!node.animator) node.animator = a;
        } else if (auto* cv = dynamic_cast<engine::Canvas*>(comp)) {
            if (!node.canvas) node.canvas = cv;
        } else if (dynamic_cast<engine::CanvasGroup*>(comp)) {
            node.hasGroup = true;
        } else if (dynamic_cast<engine::RectMask*>(comp)) {
            node.hasMask = true;
        }
    }
}

namespace {
// Bit for bit, so that a cached placement is only ever used for exactly the same inputs.
template <class T>
bool SameBits(const T& a, const T& b) {
    // 0.0 and -0.0 differ here, which costs one extra product at most, while a NaN matches its own
    // bits and is not worked out anew each time. T must have no padding bytes, as their content
    // would be compared too.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const engine::Mat4& PlacedWorld(UiNode& node, const engine::Transform& transform,
                                const engine::Mat4& parentWorld) {
    // A node remembers one placement, so drawing it under two parents in turn recomputes it each
    // time and overwrites the matrix returned before.
    UiNode::Placed& p = node.placed;
    if (p.valid && SameBits(p.parentWorld, parentWorld) &&
        SameBits(p.position, transform.localPosition()) &&
        SameBits(p.rotation, transform.localRotation()) &&
        SameBits(p.scale, transform.localScale()))
        return p.world;
    p.valid = true;
    p.parentWorld = parentWorld;
    p.position = transform.localPosition();
    p.rotation = transform.localRotation();
    p.scale = transform.localScale();
    p.world = parentWorld * transform.LocalMatrix();
    return p.world;
}

void UiNodes::EndFrame() {
    constexpr int kKeepFrames = 120;
    if (++frame_ % kKeepFrames != 0) return;
    std::erase_if(entries_,
                  [this](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
}

}  // namespace render
