#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/ads/SDKBundleSettings.h"

namespace game {

// The publisher bundle's front: its settings and the forwarding of design events.
class SDKBundle {
  public:
    static constexpr const char* Version = "1.0.3";

    // Who receives an event. No provider of the bundle's own kind is registered.
    enum class AnalyticsProvider { TaviAnalytics = 0, AnalyticsService = 1 };

    SDKBundle() = delete;

    // The loaded settings; before the bundle has started (or when it could not), the defaults,
    // which keep adverts off.
    static const SDKBundleSettings& Settings();
    static bool IsEnableAdmob();
    static bool IsEnableTestMode();
    static float GetInterIntervalTime();
    static const std::string& GetRewardUnitID();
    static const std::string& GetInterUnitID();
    static const std::string& GetBannerUnitID();

    // A design event named eventName to the given providers (none: the analytics service).
    static void TrackCustomEvent(std::string_view eventName,
                                 std::span<const AnalyticsProvider> analyticsProviders = {});
};

std::string_view ToString(SDKBundle::AnalyticsProvider value);

}  // namespace game
