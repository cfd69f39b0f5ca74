/*
 * Takes the screen from loading to play. The notice window comes last and opens only if it is
 * available; the three before it are opened without that check.
 */
#include "game/ui/StartWindows.h"

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "game/ui/ControlWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/WindowAvailability.h"
#include "game/ui/WindowMgr.h"

namespace game {

void OpenStartWindows() {
    engine::World* world = engine::World::CurrentOrNull();
    // Tested before WindowMgr is touched, so a World without window types never asks for its
    // instance.
    if (!world || !world->registry().Has("WindowInfo")) return;
    WindowMgr& windows = WindowMgr::Instance();
    windows.CloseWindow<LoadingWindow>();
    windows.OpenWindow<ControlWindow>();
    windows.OpenWindow<TopDataWindow>();
    windows.OpenWindow<MainWindow>();
    OpenWindowIfAvailable<MsgTipWindow>();
}

}  // namespace game
