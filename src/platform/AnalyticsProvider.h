#pragma once

#include <functional>
#include <string_view>

namespace platform {

enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

// Their texts in stored events: "clicked", "show", "failed_show", "reward_received",
// "request", "loaded"; "video", "rewarded_video", "playable", "interstitial", "offer_wall",
// "banner".
std::string_view ToString(AdAction action);
std::string_view ToString(AdType type);

// An analytics service: design events by identifier and advert funnel events.
class AnalyticsProvider {
  public:
    virtual ~AnalyticsProvider() = default;

    // onStarted runs once the service accepts events (it may already have when this returns).
    virtual void Start(bool consentGiven, std::function<void()> onStarted) = 0;
    virtual bool IsStarted() const = 0;
    virtual void DesignEvent(std::string_view eventId) = 0;
    virtual void AdEvent(AdAction action, AdType type, std::string_view network,
                         std::string_view placement) = 0;
};

}  // namespace platform
