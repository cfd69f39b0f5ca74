#include "game/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    if (status != 0 || !name) return mangled;
    return name.get();
}
}  // namespace

std::string TypeFullName(const std::type_info& type) {
    return Demangle(type.name());
}

std::string TypeFullName(std::type_index type) {
    return Demangle(type.name());
}

std::string TypeShortName(const std::type_info& type) {
    std::string full = TypeFullName(type);
    // Namespaces end at the last "::" before any template arguments.
    size_t end = full.find('<');
    size_t cut = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace game
