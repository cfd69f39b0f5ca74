/*
 * Turns what the game rules announce into something on screen: a window opens, a notice shows, a
 * reward goes to the top bar. ListenToRules makes the subscriptions, and the helpers before it
 * handle rewards and truck sales. The handlers capture nothing and look up their window when the
 * event fires, so no window has to exist yet when the subscriptions are made.
 */
#include "game/ui/RuleListeners.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "game/core/RuleEvents.h"
#include "game/effects/BezierUiFlyProxy.h"
#include "game/effects/CameraMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/ui/LevelWindow.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/NewChickenWindow.h"
#include "game/ui/OfflineWindow.h"
#include "game/ui/RateWindow.h"
#include "game/ui/StartWindows.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/WindowAvailability.h"

namespace game {

namespace {
// How many coin icons fly for a sale; it has nothing to do with the sum earned.
constexpr int kTruckCoinCount = 5;

// The top bar does the crediting, so without one no coins are added here. A named payer then
// leaves a log line, while an empty payer stays silent.
void PayCoins(double coins, std::string_view payer) {
    if (TopDataWindow* top = AvailableWindow<TopDataWindow>())
        top->AddCoinReward(coins);
    else if (!payer.empty())
        engine::Log::Info(std::string(payer) + ": no top bar to pay " + std::to_string(coins) +
                          " coins");
}

void PayDiamonds(int diamonds, std::string_view payer) {
    if (TopDataWindow* top = AvailableWindow<TopDataWindow>())
        top->AddDiamondReward(diamonds);
    else if (!payer.empty())
        engine::Log::Info(std::string(payer) + ": no top bar to pay " + std::to_string(diamonds) +
                          " diamonds");
}

// The sale's coins fly from the truck into the top bar's coin counter, on the interface,
// whose world space is the screen.
void FlyTruckCoins() {
    TopDataWindow* top = AvailableWindow<TopDataWindow>();
    BezierUiFlyProxy* cash = top ? top->CashProxy() : nullptr;
    CameraMgr* cams = CameraMgr::InstanceOrNull();
    engine::Camera* camera = cams ? cams->GetCamera(EnumScene::Coop) : nullptr;
    if (!cash || !camera) return;
    // The truck stands in the coop's world, so its position goes through the coop camera to become
    // a screen point. Depth is dropped to keep the icons on the interface plane.
    engine::Vec3 at = camera->WorldToScreenPoint(ChickenMgr::TruckCoinPos());
    cash->ShowFly(engine::Vec3(at.x, at.y, 0), kTruckCoinCount);
}
}  // namespace

void ListenToRules(engine::World& world) {
    RuleEvents& events = world.Service<RuleEvents>();
    // One id serves for all the subscriptions because each goes to a different event.
    const engine::CallbackId id = engine::CallbackId::Token(&events);
    events.OnStartSettled.Add(id, [] { OpenStartWindows(); });
    events.OnLevelUp.Add(id, [](int) { OpenWindowIfAvailable<LevelWindow>(); });
    events.OnRatePrompt.Add(id, [] { OpenWindowIfAvailable<RateWindow>(); });
    events.OnOfflineOffer.Add(id, [] { OfflineWindow::TryOpen(); });
    events.OnNewChickenType.Add(id, [](int type) { NewChickenWindow::OpenLater(type); });
    events.OnTip.Add(id, [](const std::string& text) { MsgTipWindow::Show(text); });
    events.OnCoinReward.Add(id, PayCoins);
    events.OnDiamondReward.Add(id, PayDiamonds);
    events.OnTruckSale.Add(id, [] { FlyTruckCoins(); });
}

}  // namespace game
