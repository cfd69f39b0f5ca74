/*
 * Both functions start from the variant's index, which stands for the kind.
 */
#include "platform/PreferenceMap.h"

#include <bit>
#include <cstdint>

namespace platform {

PreferenceKind KindOf(const PreferenceValue& value) {
    // Holds only while the enum follows the order of the variant's types.
    return static_cast<PreferenceKind>(value.index());
}

bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace platform
