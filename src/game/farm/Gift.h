#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
}

namespace game {

// A free gift box lying on the farm with a chicken inside; tapping it opens it. It counts
// against the coop's capacity from the moment it drops.
class Gift : public engine::Component {
  public:
    static constexpr float kDropHeight = 8.f;
    static constexpr float kDropTime = 0.8f;
    static constexpr float kShakeEvery = 8.f;

    int Type = 0;     // the chicken type inside
    float timer = 0;  // seconds since the last shake

    // Keeps the type, turns the collider off (until it lands), restarts the shake timer.
    void Init(int type);
    // Falls from height 8 onto pos over 0.8 s, then can be tapped and shakes.
    void Drop(const engine::Vec3& pos);
    // The player tapped it: the chicken comes out where the gift lay.
    void Open();
    void Shake();
    // Back to the pool.
    void Clear();

    bool Landed() const { return landed_; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void FindCollider();

    engine::Ref<engine::Collider> collider_;
    engine::Tween shake_;
    bool landed_ = false;
};

}  // namespace game
