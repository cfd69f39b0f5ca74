#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

// The "EXP +n" label that pops up over the level button; a pooled object that returns itself
// to the pool a second after it is shown.
class AddExp : public engine::Component {
  public:
    static constexpr float kShowTime = 1.0f;
    static constexpr float kHurryTime = 0.12f;

    // Looks up the label on the first call only.
    void Init();
    void Show(int count);
    // Fades out now, for the label that follows (the pool still takes it back on time).
    void Hurry();

    engine::Text* txtExp() const { return txtExp_.Get(); }

  private:
    engine::Ref<engine::Animator> anim_;
    engine::Ref<engine::Text> txtExp_;
    bool hasInit_ = false;
};

}  // namespace game
