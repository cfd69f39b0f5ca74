#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace game {

// "game::TimerUpdate" for a class in namespace game: the readable full name of a type.
std::string TypeFullName(const std::type_info& type);
std::string TypeFullName(std::type_index type);
// "TimerUpdate": the full name without its namespaces; scene objects made for singletons and
// warnings are named with it.
std::string TypeShortName(const std::type_info& type);

template <class T>
std::string TypeFullName() {
    return TypeFullName(typeid(T));
}
template <class T>
std::string TypeShortName() {
    return TypeShortName(typeid(T));
}

}  // namespace game
