/*
 * Keeps one set of claimed keys per World; claiming creates the set, while asking only looks for
 * it.
 */
#include "game/persistence/LocalValueHelper.h"

#include "engine/World.h"
#include "game/core/KorvelException.h"

namespace game {

void LocalValueHelper::CheckKey(const std::string& key) {
    auto& keys = engine::World::Current().Service<LocalValueHelper>().keyList_;
    // The insert tests and claims in one step. A claim is not given back when its value is
    // destroyed.
    if (!keys.insert(key).second) throw KorvelException("the key:[" + key + "] has be used!");
}

bool LocalValueHelper::IsUsed(const std::string& key) {
    auto* helper = engine::World::Current().FindService<LocalValueHelper>();
    return helper && helper->keyList_.count(key) != 0;
}

}  // namespace game
