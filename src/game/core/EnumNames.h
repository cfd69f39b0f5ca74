#pragma once

#include <array>
#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>

#include "game/core/TableText.h"

namespace game {

// One entry of an enumeration's name table: the names are what table cells, storage keys and
// events write.
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

// The name of a value, or "" for a value the table does not name.
template <class E, size_t N>
constexpr std::string_view NameOf(E value, const std::array<EnumName<E>, N>& names) {
    for (const auto& entry : names)
        if (entry.value == value) return entry.name;
    return {};
}

// A value by its name, ignoring letter case, or by its decimal number. Only named values are
// accepted, so a stray number cannot smuggle in a value no code handles.
template <class E, size_t N>
std::optional<E> ParseEnumName(std::string_view text, const std::array<EnumName<E>, N>& names) {
    for (const auto& entry : names)
        if (EqualsIgnoreCase(entry.name, text)) return entry.value;
    int number = 0;
    if (ReadInt(text, number) == NumberRead::Ok) {
        for (const auto& entry : names)
            if (static_cast<int>(entry.value) == number) return entry.value;
    }
    return std::nullopt;
}

// The same, writing into out only on success (the form the enumeration headers export).
template <class E, size_t N>
bool TryParseEnumName(std::string_view text, E& out, const std::array<EnumName<E>, N>& names) {
    auto value = ParseEnumName(text, names);
    if (!value) return false;
    out = *value;
    return true;
}

// What the table reader needs of an enumeration, found by argument-dependent lookup next to the
// enumeration: its type name for messages and a parse by name.
template <class E>
concept TableEnum = std::is_enum_v<E> && requires(std::string_view text, E& out) {
    { TryParse(text, out) } -> std::same_as<bool>;
    { EnumTypeName(out) } -> std::convertible_to<std::string_view>;
};

}  // namespace game
