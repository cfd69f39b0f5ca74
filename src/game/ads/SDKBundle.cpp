/*
 * Gives static access to the bundle's settings and passes design events on to AnalyticsManager.
 * The getters go through Settings(), which asks the live TaviSDKBundleBehaviour first and
 * otherwise answers with defaults held by the current World, so callers need no test for a missing
 * bundle.
 */
#include "game/ads/SDKBundle.h"

#include "engine/World.h"
#include "game/ads/AnalyticsManager.h"
#include "game/ads/TaviSDKBundleBehaviour.h"

namespace game {

namespace {
// What the facade answers before the bundle has loaded its settings: adverts off.
struct DefaultSettings {
    SDKBundleSettings settings;
};

const SDKBundleSettings& Defaults() {
    // Kept as a World service and not as a local, since Settings() hands out a reference that must
    // outlive the call.
    return engine::World::Current().Service<DefaultSettings>().settings;
}
}  // namespace

const SDKBundleSettings& SDKBundle::Settings() {
    // The reference points into the component's own settings, so it must not be kept beyond the
    // component's life.
    if (auto* bundle = TaviSDKBundleBehaviour::Instance())
        if (bundle->settings()) return *bundle->settings();
    return Defaults();
}

bool SDKBundle::IsEnableAdmob() {
    return Settings().enableAdmobAd;
}
bool SDKBundle::IsEnableTestMode() {
    return Settings().enableTestmode;
}
float SDKBundle::GetInterIntervalTime() {
    return Settings().interstitialIntervalTime;
}
const std::string& SDKBundle::GetRewardUnitID() {
    return Settings().androidRewardAdUnitID;
}
const std::string& SDKBundle::GetInterUnitID() {
    return Settings().androidInterstitialAdUnitID;
}
const std::string& SDKBundle::GetBannerUnitID() {
    return Settings().androidBannerAdUnitID;
}

void SDKBundle::TrackCustomEvent(std::string_view eventName,
                                 std::span<const AnalyticsProvider> analyticsProviders) {
    AnalyticsManager::Instance().TrackCustomEvent(eventName, analyticsProviders);
}

std::string_view ToString(SDKBundle::AnalyticsProvider value) {
    switch (value) {
        case SDKBundle::AnalyticsProvider::TaviAnalytics:
            return "TaviAnalytics";
        case SDKBundle::AnalyticsProvider::AnalyticsService:
            return "AnalyticsService";
    }
    // Reached only by a value outside the enum, which gets an empty view.
    return {};
}

}  // namespace game
