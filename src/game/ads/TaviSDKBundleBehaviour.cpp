/*
 * Starts the bundle when its object awakes and publishes the component as the World's one
 * instance. StartBundle checks the object and the settings, claims the BundleSlot, then sets up
 * logging, analytics, the social service and, if enabled, adverts. Instance() reads that slot,
 * which is how SDKBundle finds the loaded settings.
 */
#include "game/ads/TaviSDKBundleBehaviour.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "game/ads/AdManager.h"
#include "game/ads/AnalyticsManager.h"
#include "game/ads/SDKBundle.h"
#include "game/core/KorvelException.h"
#include "platform/AnalyticsProvider.h"
#include "platform/SocialService.h"

namespace game {

namespace {
struct BundleSlot {
    engine::Ref<TaviSDKBundleBehaviour> instance;
};
}  // namespace

// Null without a World, and also until StartBundle has put an instance into the slot.
TaviSDKBundleBehaviour* TaviSDKBundleBehaviour::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    auto* slot = world->FindService<BundleSlot>();
    return slot ? slot->instance.Get() : nullptr;
}

void TaviSDKBundleBehaviour::Load(const nlohmann::json& values) {
    Component::Load(values);
    auto it = values.find("logLevel");
    if (it == values.end()) return;
    // A value that is not a text becomes an empty string, which matches no level; it ends in the
    // same warning and logLevel keeps its value.
    std::string level = it->is_string() ? it->get<std::string>() : std::string();
    if (level == "ERROR")
        logLevel = TaviLogLevel::ERROR;
    else if (level == "WARNING")
        logLevel = TaviLogLevel::WARNING;
    else if (level == "DEBUG")
        logLevel = TaviLogLevel::DEBUG;
    else
        engine::Log::Warning("TaviSDKBundle: logLevel must be ERROR, WARNING or DEBUG");
}

void TaviSDKBundleBehaviour::Awake() {
    // The bundle's own failures stop only the bundle: adverts and analytics stay off, the game
    // goes on.
    try {
        // Only a KorvelException is caught; any other exception leaves Awake.
        StartBundle();
    } catch (const KorvelException& e) {
        engine::Log::Error(std::string(TAG) + ": " + e.what());
    }
}

void TaviSDKBundleBehaviour::StartBundle() {
    if (gameObject()->parent())
        throw KorvelException("The TaviSDKBundle object has to be at the root level of the scene.");
    auto loaded = SDKBundleSettings::Load(world().assets());
    if (!loaded) throw KorvelException("Can't find TaviSDKBundle Settings file.");

    auto& slot = world().Service<BundleSlot>();
    // A second bundle destroys its own object and returns before claiming the slot, so the first
    // keeps its settings and the services are not started again.
    if (TaviSDKBundleBehaviour* other = slot.instance.Get(); other && other != this) {
        world().Destroy(gameObject());
        return;
    }
    // The slot and settings_ must be filled before the steps below. IsEnableAdmob reads the
    // settings through Instance() and would otherwise see the default, adverts off.
    slot.instance = this;
    settings_ = std::move(loaded);

    TaviLog::Initialize(logLevel);

    TaviLog::Log(TAG, "Initializing Analytics");
    AnalyticsManager::Instance().Init(world().FindService<platform::AnalyticsProvider>());
    if (auto* social = world().FindService<platform::SocialService>()) {
        social->Start();
        TaviLog::Log(TAG, "Social service started");
    } else {
        TaviLog::LogW(TAG, "no social service to start");
    }

    TaviLog::Log(TAG, "Initializing Ad");
    if (SDKBundle::IsEnableAdmob()) AdManager::Instance().Init();
    started_ = true;
}

void TaviSDKBundleBehaviour::OnApplicationPause(bool paused) {
    // started_ is set as the last step of StartBundle, so a bundle that failed or gave way to
    // another raises no OnResume.
    if (!paused && started_) AnalyticsManager::Instance().OnResume.Invoke();
}

}  // namespace game
