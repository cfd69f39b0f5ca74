/*
 * Plays a one-shot effect on a pooled object. Its return is scheduled in the same call, so callers
 * need not give it back and must not keep the pointer beyond returnAfter.
 */
#include "game/farm/FarmFx.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/motion/ParticleEffect.h"
#include "game/core/ObjectPool.h"

namespace game {

engine::GameObject* PlayPooledEffect(const std::string& group, const std::string& name,
                                     const engine::Vec3& pos, float returnAfter) {
    ObjectPool& pool = ObjectPool::Instance();
    engine::GameObject* fx = pool.Get(group, name, pos, engine::Quat(1, 0, 0, 0));
    if (!fx) return nullptr;
    std::vector<engine::ParticleEffect*> effects;
    fx->GetComponentsInChildren(effects);
    for (engine::ParticleEffect* effect : effects) {
        // Stopped first, since a reused object may still be in its last run.
        effect->Stop(true, false);
        effect->Play(false);
    }
    pool.Recycle(fx, returnAfter);
    return fx;
}

}  // namespace game
