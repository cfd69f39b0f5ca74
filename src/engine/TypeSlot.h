#pragma once

#include <cstddef>

namespace engine {

// A small number per C++ type, handed out on first use, so per-type tables (services,
// singletons) are plain vectors indexed without hashing. The numbers name types only: they
// carry no state of any World.
size_t NextTypeSlot();

template <class T>
size_t TypeSlot() {
    static const size_t slot = NextTypeSlot();
    return slot;
}

}  // namespace engine
