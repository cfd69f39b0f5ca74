#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Assets;
}

namespace game {

// The bundle's settings asset (assets/SDKBundle/Settings.json): service keys, whether adverts
// run and on which units, and the interstitial spacing. The desktop build reads the Android
// fields.
struct SDKBundleSettings {
    static constexpr const char* SETTING_RESOURCES_PATH = "SDKBundle/Settings";

    std::string androidGameKey;
    std::string androidSecretKey;
    std::string iOSGameKey;
    std::string iOSSecretKey;
    std::string socialAppID;
    bool enableAdmobAd = false;
    bool enableTestmode = true;
    float interstitialIntervalTime = 15;
    std::string androidAdmobAppID;
    std::string androidRewardAdUnitID;
    std::string androidInterstitialAdUnitID;
    std::string androidBannerAdUnitID;
    std::string iOSAdmobAppID;
    std::string iOSRewardAdUnitID;
    std::string iOSInterstitialAdUnitID;
    std::string iOSBannerAdUnitID;
    std::string EditorIdfa;
    // How the desktop's simulated network serves outside test mode.
    float liveFillRate = 0.85f;
    float liveFrequencyCapSeconds = 60;
    float liveRewardedMinSeconds = 15;
    float liveRewardedMaxSeconds = 30;

    // Nothing when the asset is missing or not a JSON object. A field that is missing keeps
    // its default; one of the wrong kind keeps it too, with a warning.
    static std::optional<SDKBundleSettings> Load(const engine::Assets& assets);
    // Out-of-range live values are clamped into range with a warning (fill rate 0 to 1, times
    // 0 to an hour, the longest advert no shorter than the shortest).
    static SDKBundleSettings FromJson(const nlohmann::json& values);
};

}  // namespace game
