/*
 * Turns typeid names into readable ones through the C++ ABI and hands out type numbers from a
 * process-wide counter.
 */
#include "engine/TypeName.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "engine/TypeSlot.h"

namespace engine {

std::string DemangledName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // A name that can't be demangled comes back unchanged.
    if (status != 0 || !name) return mangled;
    return name.get();
}

size_t NextTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

}  // namespace engine
