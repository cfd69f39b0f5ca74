#pragma once

#include <string_view>

#include "game/core/TypeName.h"
#include "game/ui/WindowMgr.h"

namespace game {

// Whether windows of that class can be made in the current World: the window components are
// registered there. Worlds that run only the managers (tests of the economy, say) have none,
// and the managers' calls into windows quietly do nothing in them.
bool WindowAvailable(std::string_view windowName);

// The window, loaded hidden on first use; null when this World has no windows.
template <class T>
T* AvailableWindow() {
    return WindowAvailable(TypeShortName<T>()) ? T::Instance() : nullptr;
}

// Opens the window when this World has windows; false when it has none.
template <class T>
bool OpenWindowIfAvailable() {
    if (!WindowAvailable(TypeShortName<T>())) return false;
    WindowMgr::Instance().OpenWindow<T>();
    return true;
}

}  // namespace game
