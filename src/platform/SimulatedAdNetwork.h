#pragma once

#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/AdNetwork.h"

namespace platform {

// A local advert network for desktop play, tests and scripts. Loads finish after a short delay
// of game time; a shown advert runs for a few seconds of game time (the host may draw it),
// then rewards (rewarded adverts) and closes. Test units serve every load after the delay and
// show for showSeconds; other units follow the live rules: some loads go unfilled, a unit just
// shown fills again only after the frequency cap, and adverts run for a random time in the
// rules' range. Modes, as the script driver sets them:
//   ready    adverts load after the delay (the default);
//   unready  no advert is available: loaded ones are withdrawn, loads wait for another mode;
//   fail     the next load of each format fails (then loads succeed again);
//   auto     loads and shows finish on the next update, every load filled.
class SimulatedAdNetwork : public AdNetwork {
  public:
    enum class Mode { Ready, Unready, Auto };

    struct Options {
        float loadSeconds = 1.0f;
        float showSeconds = 3.0f;
        unsigned seed = 1;  // for the live rules' chances
        // False: every unit serves as a test unit, whatever the settings say (for tests that
        // time adverts exactly).
        bool followLiveRules = true;
    };

    SimulatedAdNetwork() : SimulatedAdNetwork(Options{}) {}
    // Served as test units whatever the settings say.
    static Options TestServing() {
        Options o;
        o.followLiveRules = false;
        return o;
    }
    explicit SimulatedAdNetwork(Options options);

    void Initialize(std::function<void()> onComplete) override;
    AdHandle Create(AdFormat format, std::string unitId, AdCallbacks callbacks) override;
    void Release(AdHandle ad) override;
    void Load(AdHandle ad) override;
    bool IsLoaded(AdHandle ad) const override;
    void Show(AdHandle ad) override;
    void Hide(AdHandle ad) override;
    void Update(float deltaSeconds) override;
    void SetLiveRules(const AdServingRules& rules) override;

    Mode mode() const { return mode_; }
    void SetMode(Mode mode);
    // The next load of each format fails.
    void FailNextLoad();
    // "ready", "unready", "fail" or "auto"; false for anything else (nothing changes).
    bool SetMode(std::string_view name);

    bool initialized() const { return initialized_; }
    // An advert on screen (a full-screen advert counting down, or a banner up).
    bool IsShowing(AdHandle ad) const;
    bool AnyFullScreenShowing() const;
    // Seconds left and the whole length of the full-screen advert on screen; 0 when none.
    double ShowSecondsLeft() const;
    double ShowSecondsTotal() const;
    int LoadRequests(AdFormat format) const;
    int Shows(AdFormat format) const;

  private:
    enum class Step { Init, Loaded, Opened, Rewarded, Closed, FailedToShow };
    struct Ad {
        AdFormat format;
        std::string unit;
        AdCallbacks callbacks;
        bool loading = false;
        bool loaded = false;
        bool showing = false;
        std::optional<double> loadDue;  // while loading; none while withheld
        double showStart = 0, showEnd = 0;
    };
    struct Event {
        double due;
        AdHandle ad;
        Step step;
        std::string message;
    };

    void Schedule(double due, AdHandle ad, Step step, std::string message = {});
    void ScheduleLoad(AdHandle handle, Ad& ad);
    void Deliver(const Event& event);
    double Delay(float seconds) const { return mode_ == Mode::Auto ? 0.0 : seconds; }
    bool IsLive(const Ad& ad) const;
    // The live rules say whether this load is filled.
    bool Fills(const Ad& ad);
    double ShowLength(const Ad& ad);

    Options options_;
    Mode mode_ = Mode::Ready;
    std::map<AdFormat, bool> failNext_;
    std::map<AdFormat, int> loadRequests_;
    std::map<AdFormat, int> shows_;
    std::map<AdHandle, Ad> ads_;
    std::deque<Event> events_;
    std::function<void()> onInitialized_;
    bool initialized_ = false;
    double now_ = 0;
    AdHandle next_ = 1;
    AdServingRules live_;
    std::map<std::string, double> cappedUntil_;  // by unit
    std::mt19937 random_;
};

}  // namespace platform
