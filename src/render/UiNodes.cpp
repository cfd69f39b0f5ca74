#include "render/UiNodes.h"

#include "engine/GameObject.h"
#include "engine/motion/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace render {

const UiNode& UiNodes::Of(const engine::GameObject& object) {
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

void UiNodes::EndFrame() {
    constexpr int kKeepFrames = 120;
    if (++frame_ % kKeepFrames != 0) return;
    std::erase_if(entries_,
                  [this](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
}

}  // namespace render
