/*
 * Fills an SDKBundleSettings from JSON so that single bad fields do not spoil the rest. The struct
 * starts with its defaults, and each Read overload overwrites a field only when its key is present
 * with the matching kind; ReadInRange adds limits for the live values. For JSON that is not an
 * object, Load returns nothing while FromJson returns plain defaults.
 */
#include "game/ads/SDKBundleSettings.h"

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace game {

namespace {
void Read(const nlohmann::json& values, const char* key, std::string& out) {
    auto it = values.find(key);
    if (it == values.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        engine::Log::Warning(std::string("SDKBundle settings: ") + key + " is not a text");
}

void Read(const nlohmann::json& values, const char* key, bool& out) {
    auto it = values.find(key);
    if (it == values.end()) return;
    // Only a JSON true or false counts; the number 1 or the text "true" leaves the field as it
    // was.
    if (it->is_boolean())
        out = it->get<bool>();
    else
        engine::Log::Warning(std::string("SDKBundle settings: ") + key + " is not true or false");
}

void Read(const nlohmann::json& values, const char* key, float& out) {
    auto it = values.find(key);
    if (it == values.end()) return;
    // Whole numbers pass as well as fractions, so both 15 and 15.5 load.
    if (it->is_number())
        out = it->get<float>();
    else
        engine::Log::Warning(std::string("SDKBundle settings: ") + key + " is not a number");
}

void ReadInRange(const nlohmann::json& values, const char* key, float lo, float hi, float& out) {
    float before = out;
    Read(values, key, out);
    // NaN fails both comparisons and therefore does not return here.
    if (out >= lo && out <= hi) return;
    engine::Log::Warning(std::string("SDKBundle settings: ") + key + " is out of range");
    out = out > hi ? hi : out < lo ? lo : before;  // NaN keeps the default
}
}  // namespace

SDKBundleSettings SDKBundleSettings::FromJson(const nlohmann::json& values) {
    SDKBundleSettings s;
    if (!values.is_object()) return s;
    Read(values, "androidGameKey", s.androidGameKey);
    Read(values, "androidSecretKey", s.androidSecretKey);
    Read(values, "iOSGameKey", s.iOSGameKey);
    Read(values, "iOSSecretKey", s.iOSSecretKey);
    Read(values, "socialAppID", s.socialAppID);
    Read(values, "enableAdmobAd", s.enableAdmobAd);
    Read(values, "enableTestmode", s.enableTestmode);
    Read(values, "interstitialIntervalTime", s.interstitialIntervalTime);
    Read(values, "androidAdmobAppID", s.androidAdmobAppID);
    Read(values, "androidRewardAdUnitID", s.androidRewardAdUnitID);
    Read(values, "androidInterstitialAdUnitID", s.androidInterstitialAdUnitID);
    Read(values, "androidBannerAdUnitID", s.androidBannerAdUnitID);
    Read(values, "iOSAdmobAppID", s.iOSAdmobAppID);
    Read(values, "iOSRewardAdUnitID", s.iOSRewardAdUnitID);
    Read(values, "iOSInterstitialAdUnitID", s.iOSInterstitialAdUnitID);
    Read(values, "iOSBannerAdUnitID", s.iOSBannerAdUnitID);
    Read(values, "EditorIdfa", s.EditorIdfa);
    constexpr float kHour = 3600;
    ReadInRange(values, "liveFillRate", 0, 1, s.liveFillRate);
    ReadInRange(values, "liveFrequencyCapSeconds", 0, kHour, s.liveFrequencyCapSeconds);
    ReadInRange(values, "liveRewardedMinSeconds", 0, kHour, s.liveRewardedMinSeconds);
    // The minimum has to be read first, because its clamped value is the lower limit here. With a
    // minimum of 45 and no maximum in the asset, the default of 30 is raised to 45 with a warning.
    ReadInRange(values, "liveRewardedMaxSeconds", s.liveRewardedMinSeconds, kHour,
                s.liveRewardedMaxSeconds);
    return s;
}

std::optional<SDKBundleSettings> SDKBundleSettings::Load(const engine::Assets& assets) {
    auto json = assets.LoadJson(SETTING_RESOURCES_PATH);
    if (!json || !json->is_object()) return std::nullopt;
    return FromJson(*json);
}

}  // namespace game
