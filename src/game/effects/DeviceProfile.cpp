/*
 * Tests a device name for the "ipad" prefix, ignoring leading white space and letter case.
 */
#include "game/effects/DeviceProfile.h"

#include <cctype>

namespace game {

bool DeviceProfile::IsIpadModel(std::string_view model) {
    size_t start = 0;
    while (start < model.size() && std::isspace(static_cast<unsigned char>(model[start]))) ++start;
    std::string_view rest = model.substr(start);
    constexpr std::string_view kPrefix = "ipad";
    // Keeps rest[i] in range below; an empty or blank name ends here.
    if (rest.size() < kPrefix.size()) return false;
    for (size_t i = 0; i < kPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(rest[i])) != kPrefix[i]) return false;
    return true;
}

}  // namespace game
