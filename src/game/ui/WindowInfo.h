#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/ui/WindowType.h"

namespace game {

// How a window opens and closes, set per window asset on the window's root:
//   {"type": "WindowInfo", "windowType": "Modal", "animType": "ScaleAndAlpha",
//    "closeAnimType": "Scale", "animTime": 0.25, "closeOnEmpty": true, "mask": true,
//    "defaultPos": [0, -1334, 0], "openPos": [0, 0, 0], "group": 0, "IsMainWindow": false}
class WindowInfo : public engine::Component {
  public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType animType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;  // seconds, for the open and for the close animation
    // A full-window button behind the content closes the window when the empty area is tapped.
    bool closeOnEmpty = false;
    // A dimming mask under the window while it is open.
    bool mask = false;
    engine::Vec3 defaultPos{0, 0, 0};  // off-screen start of the Position animations
    engine::Vec3 openPos{0, 0, 0};     // local position of the open window
    int group = 0;
    // Stays visible when another window opens over it.
    bool IsMainWindow = false;

    void Load(const nlohmann::json& values) override;
};

}  // namespace game
