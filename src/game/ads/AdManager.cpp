/*
 * Sits between the screens and AdsHandler, adding interstitial spacing, the stored off-switch and
 * the delayed reward callback. Init subscribes to the handler's events, and OnDestroy takes the
 * same subscriptions back. A rewarded show stores its name and callback, the handler's reward
 * event starts a short wait, and Update runs the callback when that wait is over. Update also
 * counts the time between interstitials. Until Init has run, the ready checks answer false and the
 * show calls do nothing.
 */
#include "game/ads/AdManager.h"

#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/AnalyticsManager.h"
#include "game/ads/DataUpload.h"
#include "game/ads/SDKBundle.h"
#include "game/core/TextFormat.h"
#include "game/persistence/LocalSave.h"

namespace game {

namespace {
void TrackAd(platform::AdAction action, platform::AdType type, std::string_view placement) {
    AnalyticsManager::Instance().TrackAdEvent(action, type, AdsHandler::SDK_NAME, placement);
}

// The handler once the controller has started it; null while adverts are off.
AdsHandler* Handler(bool inited) {
    return inited ? AdsHandler::InstanceOrNull() : nullptr;
}
}  // namespace

void AdManager::Init() {
    // A second pass would subscribe the same event methods again.
    if (inited_) {
        engine::Log::Warning("AdManager: Init called again; ignored");
        return;
    }
    inited_ = true;
    // A configured interval of interTime or more allows the first interstitial at once.
    curInterTime = SDKBundle::GetInterIntervalTime();
    // Only a stored 1 means removed; the default -1 leaves interstitials on.
    m_isRemoveAD = LocalSave::GetInt(REMOVE_AD_KEY, -1) == 1;
    AdsHandler& ads = AdsHandler::Instance();
    // Subscribing comes before ads.Init() so that events raised while it runs are not missed.
    ads.OnInterCloseEvent.Add(this, &AdManager::OnInterClose);
    ads.OnInterShownEvent.Add(this, &AdManager::OnInterShown);
    ads.OnRVRewardUserEvent.Add(this, &AdManager::OnRVRewardUser);
    ads.Init();
}

void AdManager::OnDestroy() {
    if (AdsHandler* ads = AdsHandler::InstanceOrNull()) {
        ads->OnInterCloseEvent.Remove(this, &AdManager::OnInterClose);
        ads->OnInterShownEvent.Remove(this, &AdManager::OnInterShown);
        ads->OnRVRewardUserEvent.Remove(this, &AdManager::OnRVRewardUser);
    }
}

bool AdManager::IsRewardADReady() const {
    AdsHandler* ads = Handler(inited_);
    return ads && ads->IsRewardADReady();
}

void AdManager::ShowRewardAD(const std::string& adName, std::function<void()> doneCallBack) {
    if (!IsRewardADReady()) return;
    // Both are stored before the show because OnRVRewardUser and Update read them later.
    adName_ = adName;
    rewardDoneCallBack_ = std::move(doneCallBack);
    TrackAd(platform::AdAction::Clicked, platform::AdType::RewardedVideo, "ad_Total_Reward_Click");
    DataUpload::ClickRv(adName_);
    // Handler cannot be null here, as the ready check above has already found one.
    Handler(inited_)->ShowRewardAD();
}

void AdManager::OnRVRewardUser() {
    TrackAd(platform::AdAction::Show, platform::AdType::RewardedVideo, "ad_Total_Reward_Displayed");
    DataUpload::ShowRv(adName_);
    if (rewardDelayRunning_) return;  // the wait under way runs whatever is pending then
    rewardDelayRunning_ = true;
    // A reward at 20.0 s falls due at about 20.1 s. The frame number is kept as well, so the
    // callback waits for a later frame even if the clock jumps.
    rewardDue_ = world().time().timeAsDouble() + delayRewardTime;
    rewardDelayFrame_ = world().time().frameCount();
}

bool AdManager::IsInterstitialADReady() const {
    AdsHandler* ads = Handler(inited_);
    return ads && ads->IsInterstitialADReady();
}

void AdManager::ShowShowInterstitialAD() {
    if (m_isRemoveAD || !isReadyInterTime) {
        engine::Log::Info(Utility::Text::Format("【Skip Inter! IsRemoveAD_{0}:InterTime_{1}",
                                                m_isRemoveAD, isReadyInterTime));
        return;
    }
    // With none loaded the interval stays passed, so the next chance shows one.
    if (!IsInterstitialADReady()) return;
    Handler(inited_)->ShowInterstitialAD();
    curInterTime = 0;
    isReadyInterTime = false;
    TrackAd(platform::AdAction::Show, platform::AdType::Interstitial,
            "ad_Total_Interstitial_Displayed");
}

void AdManager::OnInterClose() {
    // The count restarted at the show too; doing it again here drops time gathered while the
    // advert was open. With interTime at 15, the next one is allowed 15 s of game time after the
    // close.
    curInterTime = 0;
    isReadyInterTime = false;
}

void AdManager::OnInterShown() {
    DataUpload::TotalInter();
}

void AdManager::RemoveAds() {
    SetIsRemoveAD(true);
    engine::Log::Info("【Remove Inter AD Success!");
}

void AdManager::SetIsRemoveAD(bool removed) {
    m_isRemoveAD = removed;
    // Init compares the stored value with 1, so the two must change together.
    LocalSave::SetInt(REMOVE_AD_KEY, removed ? 1 : -1);
}

bool AdManager::IsBannerADReady() const {
    AdsHandler* ads = Handler(inited_);
    return ads && ads->IsBannerLoad();
}

void AdManager::ShowBannerAD() {
    if (AdsHandler* ads = Handler(inited_)) ads->ShowBanner();
}

void AdManager::HideBannerAD() {
    if (AdsHandler* ads = Handler(inited_)) ads->HideBanner();
}

void AdManager::Update() {
    const engine::Time& time = world().time();
    if (rewardDelayRunning_ && time.frameCount() > rewardDelayFrame_ &&
        time.timeAsDouble() >= rewardDue_) {
        rewardDelayRunning_ = false;
        // The callback is moved out and the member cleared before the call, so a callback that
        // itself shows another rewarded advert can store a new one without losing it.
        std::function<void()> done = std::move(rewardDoneCallBack_);
        rewardDoneCallBack_ = nullptr;
        if (done) done();
    }

    // Once the interval has passed the count stands still until a show or close resets the flag.
    if (m_isRemoveAD || isReadyInterTime) return;
    curInterTime += time.deltaTime();
    if (curInterTime >= interTime) {
        curInterTime = 0;
        isReadyInterTime = true;
    }
}

}  // namespace game
