#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "engine/Callback.h"
#include "game/ads/SDKBundle.h"
#include "game/core/Singleton.h"
#include "platform/AnalyticsProvider.h"

namespace game {

// The bundle's analytics side: it starts the analytics service and forwards events to it.
// Events that come before the service has started wait in a queue and go out in order once it
// has.
class AnalyticsManager : public Singleton<AnalyticsManager> {
  public:
    static constexpr const char* TAG = "Analytics";
    // A service that never starts must not make the queue grow without end.
    static constexpr size_t kMaxQueued = 10000;

    // What a provider is registered for.
    enum class EventKind { GameStart, GameFinish, Custom };

    // Registers the service for game start, game finish and custom events, and starts it with
    // consent given. A null service leaves analytics off (the queue keeps what comes).
    void Init(platform::AnalyticsProvider* service);
    bool IsStarted() const { return started_; }
    size_t QueuedCount() const { return queue_.size(); }

    void TrackCustomEvent(std::string_view eventName,
                          std::span<const SDKBundle::AnalyticsProvider> providers);
    // An advert funnel event of the service's own kind.
    void TrackAdEvent(platform::AdAction action, platform::AdType type, std::string_view network,
                      std::string_view placement);

    // Raised when the application comes back from a pause.
    engine::Callback<> OnResume;

  private:
    struct Pending {
        bool design;
        std::string name;
        platform::AdAction action{};
        platform::AdType type{};
        std::string network;
    };

    void OnServiceStarted();
    void Enqueue(Pending event);
    void Deliver(const Pending& event);

    platform::AnalyticsProvider* service_ = nullptr;
    bool registeredCustom_ = false;
    bool started_ = false;
    bool dropWarned_ = false;
    std::deque<Pending> queue_;
};

}  // namespace game
