#include "engine/Component.h"

#include "engine/GameObject.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (destroyed_ || !awoken_ || !owner_->activeInHierarchy()) return;
    if (enabled && !onEnabled_) {
        onEnabled_ = true;
        OnEnable();
    } else if (!enabled && onEnabled_) {
        onEnabled_ = false;
        OnDisable();
    }
}

void Component::Load(const nlohmann::json&) {}

}  // namespace engine
