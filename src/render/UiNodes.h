#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Animator;
class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class RectMask;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace render {

// An interface element's components sorted by the part they play in drawing it.
struct UiNode {
    struct Drawn {
        engine::Graphic* graphic = nullptr;
        engine::Image* image = nullptr;  // the graphic when it is an image
        engine::Text* text = nullptr;    // the graphic when it is a text
    };
    // The first of each kind that is not destroyed, as the object's own lookup finds it.
    engine::RectTransform* rect = nullptr;
    engine::Animator* animator = nullptr;
    engine::Canvas* canvas = nullptr;
    bool hasGroup = false;        // an opacity group
    bool hasMask = false;         // a clipping mask
    std::vector<Drawn> graphics;  // in component order

    // Where the element was placed last, and from what (see PlacedWorld).
    struct Placed {
        bool valid = false;
        engine::Mat4 parentWorld{1};
        engine::Vec3 position{0};
        engine::Quat rotation{1, 0, 0, 0};
        engine::Vec3 scale{1};
        engine::Mat4 world{1};
    } placed;
};

// parentWorld times the transform's local matrix, worked out again only when either changed
// since the node's last placing: most elements stay where they are from frame to frame.
const engine::Mat4& PlacedWorld(UiNode& node, const engine::Transform& transform,
                                const engine::Mat4& parentWorld);

// The sorting is redone only when an object's component list changes (its stamp moves), so a
// frame walks the interface without a cast per component.
class UiNodes {
  public:
    UiNode& Of(const engine::GameObject& object);
    // Forgets the objects that were not asked about for a while.
    void EndFrame();
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        uint64_t stamp = 0;
        bool sorted = false;
        int lastUsed = 0;
        UiNode node;
    };
    static void Sort(const engine::GameObject& object, UiNode& node);

    std::unordered_map<const engine::GameObject*, Entry> entries_;
    int frame_ = 0;
};

}  // namespace render
