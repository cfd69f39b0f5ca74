#pragma once

#include <string>
#include <vector>

#include "app/AutoplayProfile.h"

namespace engine {
class GameObject;
}
namespace game {
class ChickenEntity;
}

namespace app {

class Session;

// What the bot has done so far.
struct AutoplayCounters {
    int purchases = 0;
    int merges = 0;
    int upgrades = 0;
    int adverts = 0;
    int gifts = 0;
    int tasks = 0;
    int sold = 0;
    int refusedClicks = 0;
};

// A merge that made a new highest type, with the farm's earnings on either side of it.
struct TopTypeEvent {
    int type = 0;
    double seconds = 0;
    double earnBefore = 0;
    double earnAfter = 0;
};

// A player made of code. It looks at the farm and the windows to decide, and acts only through
// the player's paths: drags and taps on screen points and clicks on interface elements. Each
// action runs the frames it takes, so the game time it spends is the player's.
class AutoplayBot {
  public:
    AutoplayBot(Session& session, AutoplayHabits habits);

    // One round of decisions at the current moment.
    void Think();

    const AutoplayCounters& counters() const { return counters_; }
    const std::vector<TopTypeEvent>& topTypeEvents() const { return topTypeEvents_; }
    // Game time at which an upgrade was last affordable (bought or offered); -1 when never.
    double lastAffordableUpgrade() const { return lastAffordableUpgrade_; }
    // The first few distinct reasons the interface refused a click.
    const std::vector<std::string>& refusals() const { return refusals_; }

  private:
    bool AdvertShowing() const;
    bool AdvertStarted();
    // The player watches the advert on screen until it closes.
    void WatchToTheEnd();
    bool WatchAdvert(const std::string& window, const std::string& path);
    bool HandlePopup();
    void OpenGifts();
    void MergePairs();
    bool MergeOnePair();
    void MakeRoom();
    void BuyChickens();
    void SweepEggs();
    void Upgrade();
    int UpgradePage(const std::string& toggle, const std::string& content);
    int ClickAffordable(engine::GameObject* item, const char* button, int most);
    void OfferedAdvert(engine::GameObject* item);
    void ClaimTasks();
    void TakeOptionalAdverts();

    bool Click(const std::string& window, const std::string& path);
    bool ClickElement(engine::GameObject* element, const std::string& label, bool quiet = false);
    bool IsOpen(const std::string& window) const;
    // The chicken a press on the floor point would lift, or none.
    const game::ChickenEntity* LiftedAt(float x, float z) const;
    double Now() const;
    // Lets the game run while the player waits for the interface.
    void Wait(double seconds);

    Session& session_;
    AutoplayHabits habits_;
    AutoplayCounters counters_;
    std::vector<TopTypeEvent> topTypeEvents_;
    std::vector<std::string> refusals_;
    double nextSweep_ = 0;
    double nextUpgrade_ = 0;
    double nextTasks_ = 0;
    double lastAffordableUpgrade_ = -1;
};

}  // namespace app
