#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class GameObject;

// Clips the elements below it to its rectangle, for drawing and for the pointer.
class RectMask : public Component {
  public:
    RectTransform* rectTransform() const;
    bool Contains(Vec2 screenPoint, const Camera* camera);

    // For overlay canvases: the screen rectangle (pixels) that the masks at and above an object
    // leave visible. False when no mask clips it; an empty rectangle when nothing is visible.
    static bool ScreenClipRect(GameObject& element, UiRect& clip);

  protected:
    void Awake() override;
};

}  // namespace engine
