#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AdNetwork.h"

namespace platform {

// A local advert network for desktop play, tests and scripts. Loads finish after a short delay
// of game time; a shown advert runs for a few seconds of game time (the host may draw it),
// then rewards (rewarded adverts) and closes. Modes, as the script driver sets them:
//   ready    adverts load after the delay (the default);
//   unready  no advert is available: loaded ones are withdrawn, loads wait for another mode;
//   fail     the next load of each format fails (then loads succeed again);
//   auto     loads and shows finish on the next update.
class SimulatedAdNetwork : public AdNetwork {
  public:
    enum class Mode { Ready, Unready, Auto };

    struct Options {
        float loadSeconds = 1.0f;
        float showSeconds = 3.0f;
    };

    SimulatedAdNetwork() : SimulatedAdNetwork(Options{}) {}
    explicit SimulatedAdNetwork(Options options);

    void Initialize(std::function<void()> onComplete) override;
    AdHandle Create(AdFormat format, std::string unitId, AdCallbacks callbacks) override;
    void Release(AdHandle ad) override;
    void Load(AdHandle ad) override;
    bool IsLoaded(AdHandle ad) const override;
    void Show(AdHandle ad) override;
    void Hide(AdHandle ad) override;
    void Update(float deltaSeconds) override;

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
};

}  // namespace platform
