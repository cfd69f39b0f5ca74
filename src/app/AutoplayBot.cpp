#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/ScriptPointer.h"
#include "app/ScriptUi.h"
#include "app/Session.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/economy/CoopData.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameMgr.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggEntity.h"
#include "game/farm/Gift.h"
#include "game/farm/HatchData.h"
#include "game/input/InputProxy.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/MissionItem.h"
#include "game/ui/OfflineWindow.h"
#include "game/ui/WindowMgr.h"
#include "platform/SimulatedAdNetwork.h"

namespace app {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kSweepEvery = 4.0;
constexpr double kUpgradeEvery = 5.0;
constexpr double kTasksEvery = 15.0;
constexpr int kMaxRefusalsKept = 8;
// Long enough for the upgrade panel and the task window to slide in or out.
constexpr double kPanelSlide = 0.6;
// Swept rows are this far apart: a little under the collecting finger's width.
constexpr float kRowSpacing = 0.7f;
// Inside the fence, and short of the trash bin beside it (x from 12.85).
constexpr float kSweepMinX = 5.8f, kSweepMaxX = 12.4f;
constexpr float kTrashX = 13.85f, kTrashZ = -29.7f;
// Upgrade lists: wheel notches back to the top (more than any list holds), per look down, the
// most looks, and the most levels bought per item and round.
constexpr float kWheelToTop = 100.f;
constexpr float kWheelPerLook = 2.f;
constexpr int kMostLooks = 30;
constexpr int kMostLevelsPerItem = 25;

// An element a player can press: shown, interactable, and not covered by a "None" cover (the
// game's sign of a price out of reach).
bool Pressable(const engine::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    if (auto* s = o->GetComponent<engine::Selectable>(); s && !s->IsInteractable()) return false;
    const engine::GameObject* none = o->Find("None");
    return !none || !none->activeInHierarchy();
}

// Still on its way (hatching, running in, merging): a pair it may make is not there yet.
bool Settling(const game::ChickenEntity* c) {
    auto state = c->ChickenState();
    return state == game::EnumChickenState::Birth || state == game::EnumChickenState::RunToCoop ||
           state == game::EnumChickenState::Merge;
}
}  // namespace

AutoplayBot::AutoplayBot(Session& session, AutoplayHabits habits)
    : session_(session), habits_(habits) {}

double AutoplayBot::Now() const {
    return session_.world().time().timeAsDouble();
}

const game::ChickenEntity* AutoplayBot::LiftedAt(float x, float z) const {
    engine::Vec2 screen;
    auto* input = game::InputProxy::InstanceOrNull();
    if (!input || !ScriptPointer(session_.world(), nullptr).ToScreen(true, x, z, screen).empty())
        return nullptr;
    return input->ChickenToLift(screen);
}

bool AutoplayBot::IsOpen(const std::string& window) const {
    auto* mgr = game::WindowMgr::InstanceOrNull();
    if (!mgr) return false;
    const auto& open = mgr->openList();
    return std::find(open.begin(), open.end(), window) != open.end();
}

bool AutoplayBot::ClickElement(engine::GameObject* element, const std::string& label, bool quiet) {
    ScriptUi ui(session_.world(), [this] { session_.Frame(kFrame); });
    std::string error = ui.ClickElement(element, label, false);
    if (error.empty()) return true;
    if (quiet) return false;
    ++counters_.refusedClicks;
    if (refusals_.size() < kMaxRefusalsKept &&
        std::find(refusals_.begin(), refusals_.end(), error) == refusals_.end())
        refusals_.push_back(error);
    return false;
}

bool AutoplayBot::Click(const std::string& window, const std::string& path) {
    std::string error;
    engine::GameObject* element = ScriptUi(session_.world(), nullptr).Find(window, path, error);
    if (!element || !Pressable(element)) return false;
    return ClickElement(element, window + " " + path);
}

// An offer is pressed; it counts only when an advert comes on screen (the network may have
// none to show, and the offer then does nothing).
bool AutoplayBot::WatchAdvert(const std::string& window, const std::string& path) {
    if (AdvertShowing() || !Click(window, path) || !AdvertStarted()) return false;
    ++counters_.adverts;
    return true;
}

void AutoplayBot::WatchToTheEnd() {
    // A rewarded advert runs half a minute at most; the bound only guards a stuck network.
    for (int f = 0; f < 60 * 120 && AdvertShowing(); ++f) session_.Frame(kFrame);
}

bool AutoplayBot::AdvertStarted() {
    for (int f = 0; f < 6 && !AdvertShowing(); ++f) session_.Frame(kFrame);
    return AdvertShowing();
}

bool AutoplayBot::AdvertShowing() const {
    auto* network = dynamic_cast<platform::SimulatedAdNetwork*>(
        session_.world().FindService<platform::AdNetwork>());
    return network && network->AnyFullScreenShowing();
}

void AutoplayBot::Think() {
    auto* chickens = game::ChickenMgr::InstanceOrNull();
    if (!chickens || !chickens->isInit() || AdvertShowing()) return;
    if (HandlePopup()) return;
    OpenGifts();
    MergePairs();
    MakeRoom();
    BuyChickens();
    double now = Now();
    if (now >= nextSweep_) {
        SweepEggs();
        nextSweep_ = Now() + kSweepEvery;
    }
    if (now >= nextUpgrade_) {
        Upgrade();
        nextUpgrade_ = Now() + kUpgradeEvery;
    }
    if (now >= nextTasks_) {
        ClaimTasks();
        if (habits_.takeAds) TakeOptionalAdverts();
        nextTasks_ = Now() + kTasksEvery;
    }
}

// The topmost reward or notice window, answered the way the profile answers adverts.
bool AutoplayBot::HandlePopup() {
    struct Answer {
        const char* window;
        const char* withAd;  // null: the window offers no advert
        const char* plain;
    };
    static constexpr Answer kAnswers[] = {
        {"NewChickenWindow", nullptr, "Root/btnOK"},
        {"LevelWindow", "Root/BG/btnAD", "Root/BG/btnClose"},
        {"OfflineWindow", "Root/BG/btnAD", "Root/BG/btnClose"},
        {"FlyRewardWindow", "Root/BG/btnCollect", "Root/BG/btnClose"},
        {"RateWindow", nullptr, "Root/BG/btnNo"},
        {"SpinWindow", nullptr, "Root/BG/btnClose"},
        {"TaskWindow", nullptr, "Root/BG/btnClose"},
    };
    // Topmost first: a window covered by another is hidden and cannot be answered until the
    // one above it closes.
    const auto* mgr = game::WindowMgr::InstanceOrNull();
    if (!mgr) return false;
    const auto& open = mgr->openList();
    for (auto name = open.rbegin(); name != open.rend(); ++name) {
        const Answer* found = std::find_if(std::begin(kAnswers), std::end(kAnswers),
                                           [&](const Answer& a) { return *name == a.window; });
        if (found == std::end(kAnswers)) continue;
        const Answer& a = *found;
        if (habits_.takeAds && a.withAd && WatchAdvert(a.window, a.withAd)) return true;
        // Diamonds triple the offline earnings once the coop needs no more of them. Without
        // enough diamonds the button stays up but does nothing: pressing it would hold the
        // window open for ever.
        const game::CoopData* coop = game::CoopMgr::Instance().CurCoopData();
        const bool canTriple =
            game::GameMgr::Instance().Diamond().Value() >= game::OfflineWindow::DiamondCount;
        if (std::string(a.window) == "OfflineWindow" && coop && coop->IsMaxLevel() && canTriple &&
            Click(a.window, "Root/BG/btnDiamond"))
            return true;
        Click(a.window, a.plain);
        return true;
    }
    return false;
}

void AutoplayBot::OpenGifts() {
    auto& chickens = game::ChickenMgr::Instance();
    std::vector<engine::Vec3> spots;
    for (const game::Gift* g : chickens.giftList())
        if (g->Landed()) spots.push_back(g->transform().position());
    // A tap lands whether or not it opens the box (a chicken standing in front takes it), so
    // only boxes that left the list count.
    for (const engine::Vec3& p : spots) {
        size_t before = chickens.giftList().size();
        session_.Tap(true, p.x, p.z);
        if (chickens.giftList().size() < before) ++counters_.gifts;
    }
}

void AutoplayBot::MergePairs() {
    for (int i = 0; i < 12 && MergeOnePair(); ++i) {
    }
}

// Drops the first chicken of the lowest type that has two onto the other one.
bool AutoplayBot::MergeOnePair() {
    auto& chickens = game::ChickenMgr::Instance();
    std::map<int, std::vector<const game::ChickenEntity*>> byType;
    for (const game::ChickenEntity* c : chickens.allChickenEntityList()) {
        if (c->Type() >= game::ChickenMgr::MaxType || Settling(c)) continue;
        if (!game::CoopMgr::IsInCoop(c->transform().position())) continue;
        byType[c->Type()].push_back(c);
    }
    for (auto& [type, list] : byType) {
        if (list.size() < 2) continue;
        engine::Vec3 a = list[0]->transform().position(), b = list[1]->transform().position();
        // Pressed where the camera sees another chicken in front, the drag would move that one:
        // the pair is taken from the other side, or left for a later round.
        if (LiftedAt(a.x, a.z) != list[0]) {
            std::swap(a, b);
            if (LiftedAt(a.x, a.z) != list[1]) continue;
        }
        int highest = chickens.HighestType().Value();
        double earnBefore = chickens.GetEarnPerSec();
        double merged = game::ChickenEntity::MergeCount().Value();
        session_.Drag(true, a.x, a.z, b.x, b.z, 6);
        // The dropped chicken settles before the pair becomes one.
        for (int f = 0; f < 40 && game::ChickenEntity::MergeCount().Value() == merged; ++f)
            session_.Frame(kFrame);
        if (game::ChickenEntity::MergeCount().Value() == merged) return false;
        ++counters_.merges;
        if (chickens.HighestType().Value() > highest)
            topTypeEvents_.push_back(
                {chickens.HighestType().Value(), Now(), earnBefore, chickens.GetEarnPerSec()});
        return true;
    }
    return false;
}

// A full coop without a pair to merge is stuck. A player first lets what is on its way arrive
// (a falling gift, a hatchling running in, a merge), since it may make a pair, then bins the
// lone chicken of the lowest type below the buy button's.
void AutoplayBot::MakeRoom() {
    auto& chickens = game::ChickenMgr::Instance();
    if (!chickens.IsChickenFull() || !chickens.readyToCreateChicken().empty()) return;
    for (const game::Gift* g : chickens.giftList())
        if (!g->Landed()) return;
    std::map<int, int> perType;
    for (const game::ChickenEntity* c : chickens.allChickenEntityList()) {
        if (Settling(c)) return;
        ++perType[c->Type()];
    }
    const game::ChickenEntity* lowest = nullptr;
    for (const game::ChickenEntity* c : chickens.allChickenEntityList())
        if (perType[c->Type()] == 1 && (!lowest || c->Type() < lowest->Type())) lowest = c;
    if (!lowest || lowest->Type() >= chickens.BaseType()) return;
    engine::Vec3 p = lowest->transform().position();
    // Another chicken in front of it would go to the bin instead; they move, so next round.
    if (LiftedAt(p.x, p.z) != lowest) return;
    int before = chickens.ChickenCount();
    session_.Drag(true, p.x, p.z, kTrashX, kTrashZ, 10);
    Wait(kPanelSlide);
    if (chickens.ChickenCount() < before) ++counters_.sold;
}

void AutoplayBot::BuyChickens() {
    auto& chickens = game::ChickenMgr::Instance();
    for (int i = 0; i < 8; ++i) {
        game::HatchData* hatch = chickens.GetHatchData(chickens.BaseType());
        if (!hatch || hatch->CheckBuy() != game::HatchData::Refusal::None) return;
        int bought = hatch->TotalBuyCount().Value();
        if (!Click("MainWindow", "Root/BG/Buttons/BtnEgg")) return;
        if (hatch->TotalBuyCount().Value() == bought) return;
        ++counters_.purchases;
    }
}

// Drags across the coop along every row that has eggs, as a finger sweeping them up. A row
// starts where a press lifts no chicken (else the drag would carry it, perhaps into the trash
// bin beside the coop), from the end away from the bin when it can.
void AutoplayBot::SweepEggs() {
    auto& chickens = game::ChickenMgr::Instance();
    std::map<int, std::pair<float, float>> rows;  // row -> x range
    for (const game::EggEntity* e : chickens.CoopEggList()) {
        engine::Vec3 p = e->transform().position();
        int row = static_cast<int>(std::floor(p.z / kRowSpacing));
        auto [it, fresh] = rows.try_emplace(row, p.x, p.x);
        if (!fresh) {
            it->second.first = std::min(it->second.first, p.x);
            it->second.second = std::max(it->second.second, p.x);
        }
    }
    for (const auto& [row, span] : rows) {
        float z = (static_cast<float>(row) + 0.5f) * kRowSpacing;
        float x1 = std::min(kSweepMaxX, span.second + 0.5f);
        float x2 = std::max(kSweepMinX, span.first - 0.5f);
        if (LiftedAt(x1, z)) std::swap(x1, x2);
        if (LiftedAt(x1, z)) continue;
        int steps = std::max(2, static_cast<int>(std::fabs(x2 - x1) / 0.35f));
        session_.Drag(true, x1, z, x2, z, steps);
    }
}

void AutoplayBot::Wait(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) session_.Frame(kFrame);
}

void AutoplayBot::Upgrade() {
    if (!Click("MainWindow", "Root/BG/Buttons/BtnUpgrade")) return;
    Wait(kPanelSlide);
    int bought = 0;
    const std::string pages = "Root/Down/pagination/";
    if (habits_.upgrades) {
        bought += UpgradePage(pages + "Button", "Root/Down/Upgrades/Chicken/Viewport/Content");
        bought += UpgradePage(pages + "Button (2)", "Root/Down/Upgrades/Worker/Viewport/Content");
        bought += UpgradePage(pages + "Button (3)", "Root/Down/Upgrades/Research/Viewport/Content");
    }
    // Coop levels cost diamonds and make room for chickens: every profile takes them.
    if (Click("MainWindow", pages + "Button (1)"))
        while (Click("MainWindow", "Root/Down/Upgrades/Coop/btnUpgrade")) ++counters_.upgrades;
    if (bought > 0) lastAffordableUpgrade_ = Now();
    Click("MainWindow", "Root/Down/close/btnClose");
    Wait(kPanelSlide);
}

// Buys what the page's items offer within the wallet, top item first. The list shows a few
// items at a time: it is wheeled back to the top, then down a little after each look, as a player
// scrolls, until its end.
int AutoplayBot::UpgradePage(const std::string& toggle, const std::string& content) {
    if (!Click("MainWindow", toggle)) return 0;
    std::string error;
    engine::GameObject* list =
        ScriptUi(session_.world(), nullptr).Find("MainWindow", content, error);
    if (!list) return 0;
    auto* scroll = list->GetComponentInParent<engine::ScrollRect>();
    ScriptUi ui(session_.world(), [this] { session_.Frame(kFrame); });
    engine::GameObject* view = list->parent() ? list->parent() : list;
    ui.Wheel(view, "the upgrade list", kWheelToTop);
    std::map<engine::GameObject*, int> clicks;
    for (int look = 0; look < kMostLooks; ++look) {
        std::vector<engine::GameObject*> items = list->children();
        for (engine::GameObject* item : items) {
            if (!item->activeInHierarchy()) continue;
            int& done = clicks[item];
            done += ClickAffordable(item, "unactive/btnUnlock", 1);
            done += ClickAffordable(item, "btnUpgrade", kMostLevelsPerItem - done);
            OfferedAdvert(item);
        }
        float before = scroll ? scroll->verticalNormalizedPosition() : 0.f;
        if (!scroll || !ui.Wheel(view, "the upgrade list", -kWheelPerLook).empty() ||
            scroll->verticalNormalizedPosition() == before)
            break;
    }
    int bought = 0;
    for (const auto& [item, n] : clicks) bought += n;
    counters_.upgrades += bought;
    return bought;
}

// An item's free levels for an advert, for the profile that takes adverts.
void AutoplayBot::OfferedAdvert(engine::GameObject* item) {
    engine::GameObject* ad = item->Find("btnAds");
    if (habits_.takeAds && !AdvertShowing() && Pressable(ad) && ClickElement(ad, "btnAds", true) &&
        AdvertStarted()) {
        ++counters_.adverts;
        WatchToTheEnd();
    }
}

int AutoplayBot::ClickAffordable(engine::GameObject* item, const char* button, int most) {
    int clicks = 0;
    while (clicks < most) {
        engine::GameObject* b = item->Find(button);
        // Items scrolled out of the list's view are passed over, not counted as refusals.
        if (!Pressable(b) || !ClickElement(b, item->name() + "/" + button, true)) break;
        ++clicks;
    }
    return clicks;
}

void AutoplayBot::ClaimTasks() {
    if (!Click("MainWindow", "Root/BG/Buttons/BtnTask")) return;
    Wait(kPanelSlide);
    auto* mgr = game::WindowMgr::InstanceOrNull();
    game::BaseWindow* window = mgr ? mgr->FindWindow("TaskWindow") : nullptr;
    if (window) {
        std::vector<game::MissionItem*> items;
        window->gameObject()->GetComponentsInChildren(items);
        for (game::MissionItem* item : items) {
            engine::GameObject* b = item->gameObject()->Find("BG/btnCollect");
            if (Pressable(b) && ClickElement(b, "MissionItem BG/btnCollect")) ++counters_.tasks;
        }
    }
    Click("TaskWindow", "Root/BG/btnClose");
    Wait(kPanelSlide);
}

// The adverts the game offers without asking: the balloon and the prize wheel.
void AutoplayBot::TakeOptionalAdverts() {
    Click("MainWindow", "Root/BtnFly");
    if (Click("MainWindow", "Root/Top/BtnSpin") && (Wait(kPanelSlide), IsOpen("SpinWindow"))) {
        if (!WatchAdvert("SpinWindow", "Root/BG/btnHire")) Click("SpinWindow", "Root/BG/btnClose");
    }
}

}  // namespace app
