#pragma once

#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "game/ads/SDKBundleSettings.h"
#include "game/ads/TaviLog.h"

namespace game {

// The bundle's start-up component: when its object is created it loads the settings, starts
// analytics and the social service, and, with adverts on, the advert controller. A missing
// settings asset or an object below the root stops it (logged as an error); adverts and
// analytics then stay off.
class TaviSDKBundleBehaviour : public engine::Component {
  public:
    static constexpr const char* TAG = "TaviSDKBundle";

    // The live instance of the current World, or null.
    static TaviSDKBundleBehaviour* Instance();

    const std::optional<SDKBundleSettings>& settings() const { return settings_; }
    bool started() const { return started_; }

    // Set on the object (template value "logLevel": "ERROR", "WARNING" or "DEBUG").
    TaviLogLevel logLevel = TaviLogLevel::DEBUG;

    void Load(const nlohmann::json& values) override;

  protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

  private:
    void StartBundle();

    std::optional<SDKBundleSettings> settings_;
    bool started_ = false;
};

}  // namespace game
