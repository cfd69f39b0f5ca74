#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
class Toggle;
}  // namespace engine

namespace game {

// The look of an on/off switch: the knob ("Finger") slides to its side and the background takes
// the on or off colour whenever the switch changes.
//   {"type": "ToggleProxy", "duration": 0.8}
class ToggleProxy : public engine::Component {
  public:
    static engine::Vec2 OffPos() { return {-20, 0}; }
    static engine::Vec2 OnPos() { return {20, 0}; }
    static engine::Color OnColor();
    static engine::Color OffColor();  // "AB9FB7FF"

    float duration = 0.8f;

    void OnValueChange(bool on);
    engine::RectTransform* finger() const { return rtFinger_.Get(); }
    engine::Image* background() const { return imgBg_.Get(); }

    void Load(const nlohmann::json& values) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::RectTransform> rtFinger_;
    engine::Ref<engine::Image> imgBg_;
    engine::Ref<engine::Toggle> toggle_;
    engine::Tween knob_, colour_;
};

}  // namespace game
