#pragma once

#include <memory>

#include "platform/MemoryPreferenceStore.h"
#include "platform/PreferenceStore.h"

namespace game {

// The platform preference store of the current World: the one the host provided, or (with a
// warning, once per World) an in-memory one, so that a World without a host still runs.
class PreferenceLink {
  public:
    static platform::PreferenceStore& Store();

  private:
    platform::PreferenceStore* store_ = nullptr;
    std::unique_ptr<platform::MemoryPreferenceStore> fallback_;
};

}  // namespace game
