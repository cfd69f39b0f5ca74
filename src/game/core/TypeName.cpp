/*
 * Gets readable type names from the engine's demangler and cuts the short form out of the full
 * one.
 */
#include "game/core/TypeName.h"

#include "engine/TypeName.h"

namespace game {

std::string TypeFullName(const std::type_info& type) {
    return engine::DemangledName(type.name());
}

std::string TypeFullName(std::type_index type) {
    return engine::DemangledName(type.name());
}

std::string TypeShortName(const std::type_info& type) {
    std::string full = TypeFullName(type);
    // Namespaces end at the last "::" before any template arguments.
    size_t end = full.find('<');
    // Searching backwards from the "<" skips qualifiers inside the arguments:
    // "game::Box<game::Item>" gives "Box<game::Item>".
    size_t cut = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace game
