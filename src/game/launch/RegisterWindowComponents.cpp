/*
 * Registers the main windows and their list items by name, and supplies the step that shows the
 * loading window. Launch runs that step at the start of its routine, before the tables are loaded.
 */
#include "game/launch/RegisterWindowComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "game/launch/LaunchSteps.h"
#include "game/ui/AddExp.h"
#include "game/ui/ChickenItem.h"
#include "game/ui/ControlWindow.h"
#include "game/ui/CoopItem.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/ResearchItem.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/WorkerItem.h"

namespace game {

void RegisterWindowComponents(engine::World& world) {
    engine::ComponentRegistry& r = world.registry();
    r.Register<WindowInfo>("WindowInfo");
    r.Register<UIRootTwoD>("UIRootTwoD");
    r.Register<LoadingWindow>("LoadingWindow");
    r.Register<ControlWindow>("ControlWindow");
    r.Register<TopDataWindow>("TopDataWindow");
    r.Register<MainWindow>("MainWindow");
    // List items and small parts of windows.
    r.Register<ChickenItem>("ChickenItem");
    r.Register<CoopItem>("CoopItem");
    r.Register<WorkerItem>("WorkerItem");
    r.Register<ResearchItem>("ResearchItem");
    r.Register<AddExp>("AddExp");

    // Assigned without a check for an earlier value, so a replacement has to be set after this
    // function has run. The lambda looks up WindowMgr only when Launch calls it.
    world.Service<LaunchSteps>().openLoadingWindow = [] {
        WindowMgr::Instance().OpenWindow<LoadingWindow>();
    };
}

}  // namespace game
