/*
 * Looks up the World's preference store on the first call and keeps the pointer, so a store
 * provided later is not picked up. The in-memory fallback is owned by the link and lives as long
 * as it does.
 */
#include "game/persistence/PreferenceLink.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace game {

platform::PreferenceStore& PreferenceLink::Store() {
    engine::World& world = engine::World::Current();
    PreferenceLink& link = world.Service<PreferenceLink>();
    if (!link.store_) {
        link.store_ = world.FindService<platform::PreferenceStore>();
        if (!link.store_) {
            engine::Log::Warning(
                "no preference store was provided; saved values live in memory only");
            link.fallback_ = std::make_unique<platform::MemoryPreferenceStore>();
            link.store_ = link.fallback_.get();
        }
    }
    return *link.store_;
}

}  // namespace game
