/*
 * Runs a pooled gift from Init through Drop to Open, which replaces it with a chicken and recycles
 * it. The collider is off from Init until the fall completes, so a falling gift cannot be hit.
 * Init must come before Drop on every reuse, because it resets what the last use left behind.
 */
#include "game/farm/Gift.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/ObjectPool.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/FarmFx.h"

namespace game {

namespace {
constexpr float kShakeTime = 0.8f;
constexpr float kShakeStrength = 10.f;
constexpr int kShakeVibrato = 13;
constexpr float kShakeRandomness = 90.f;
constexpr float kOpenFxLife = 2.2f;
}  // namespace

void Gift::FindCollider() {
    if (!collider_) collider_ = gameObject()->GetComponentInChildren<engine::Collider>(true);
}

void Gift::Init(int type) {
    Type = type;
    FindCollider();
    if (auto* c = collider_.Get()) c->SetEnabled(false);
    timer = 0;
    landed_ = false;
}

void Gift::Drop(const engine::Vec3& pos) {
    transform().SetPosition({pos.x, kDropHeight, pos.z});
    engine::TweenMoveY(transform(), 0.f, kDropTime).OnComplete([this] {
        landed_ = true;
        if (auto* c = collider_.Get()) c->SetEnabled(true);
        Shake();
    });
}

void Gift::Shake() {
    // Finishes a running shake first, so the new one does not start from a half-turned pose.
    if (shake_.IsActive()) shake_.Complete();
    shake_ = engine::TweenShakeRotation(transform(), kShakeTime, kShakeStrength, kShakeVibrato,
                                        kShakeRandomness, true);
}

void Gift::Update() {
    // Counts from Init, and landing does not reset it: dropped right after Init, a gift shakes at
    // 0.8 s and again just past 8 s.
    timer += world().time().deltaTime();
    if (timer > kShakeEvery) {
        timer = 0;
        Shake();
    }
}

void Gift::Open() {
    // Read before Clear, because the effect is played after the object has gone back to the pool.
    engine::Vec3 pos = transform().position();
    ChickenMgr& mgr = ChickenMgr::Instance();
    float r = static_cast<float>(world().random().Range(-150, 80));
    mgr.CreateChicken(Type, pos, {0.f, r, 0.f});
    mgr.OpenFreeChickenBox(this);
    Clear();
    PlayPooledEffect("Particle", "FxGiftEgg", pos, kOpenFxLife);
}

void Gift::OnDestroy() {
    // The manager may already be gone when the gift is destroyed.
    if (auto* mgr = ChickenMgr::InstanceOrNull()) mgr->Forget(this);
}

void Gift::Clear() {
    if (shake_.IsActive()) shake_.Complete();
    // Stops a fall still under way, whose completion would switch the collider on for a pooled
    // gift.
    engine::KillTweens(*gameObject());
    ObjectPool::Instance().Recycle(gameObject());
}

}  // namespace game
