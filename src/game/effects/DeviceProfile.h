#pragma once

#include <string>
#include <string_view>

namespace game {

// What the game knows of the device it runs on, one per World (world.Service<DeviceProfile>()).
// The host may set the model name; tests set it to try other devices.
struct DeviceProfile {
    std::string model = "desktop";

    // The model name, trimmed and in lower case, begins with "ipad".
    static bool IsIpadModel(std::string_view model);
};

}  // namespace game
