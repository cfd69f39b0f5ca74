#pragma once

#include "engine/Log.h"
#include "game/core/TypeName.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {

// The base of each of the game's windows: T is the window's own class, and Instance() reaches
// it from anywhere, loading it hidden when it was never opened. Null (logged) when the window's
// asset is missing, so callers check:
//
//     if (auto* top = TopDataWindow::Instance()) top->AddCoinReward(500);
template <class T>
class BaseWindowWrapper : public BaseWindow {
  public:
    static T* Instance() {
        BaseWindow* window = WindowMgr::Instance().GetWindow(TypeShortName<T>());
        if (!window) return nullptr;
        T* typed = dynamic_cast<T*>(window);
        if (!typed)
            engine::Log::Error("window " + TypeShortName<T>() + " carries a " +
                               window->WindowName() + " component");
        return typed;
    }
    // The window if it was loaded already; never loads it.
    static T* InstanceOrNull() {
        WindowMgr* mgr = WindowMgr::InstanceOrNull();
        return mgr ? dynamic_cast<T*>(mgr->FindWindow(TypeShortName<T>())) : nullptr;
    }
};

}  // namespace game
