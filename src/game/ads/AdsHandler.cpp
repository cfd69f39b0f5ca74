/*
 * Drives three adverts through load, show and reload. Init finds the network, creates the adverts
 * with callbacks into this object and sets up one WaitRequest pacer for each kind. StartLoad marks
 * a kind as wanting a load, and TryRequest sends the request once the pacer agrees, either at once
 * or from a later Update. Results come back through the Handle methods, which adjust the pacer,
 * raise the public events and, where another advert is wanted, call StartLoad again. Interstitial
 * and rewarded loads begin when the network reports it is initialized, the banner's when
 * ShowBanner asks for it.
 */
#include "game/ads/AdsHandler.h"

#include <string>

#include "engine/Ref.h"
#include "engine/World.h"
#include "game/ads/AnalyticsManager.h"
#include "game/ads/SDKBundle.h"
#include "game/ads/SDKBundleSettings.h"
#include "game/ads/TaviLog.h"
#include "game/core/Send.h"

namespace game {

namespace {
constexpr const char* kTag = "AdsHandler";

// The result indexes loading_ and waitRequestList_, which hold three entries, so the enum's values
// must stay within 0 to 2.
size_t Slot(RequestType type) {
    return static_cast<size_t>(type);
}

void TrackAd(platform::AdAction action, platform::AdType type, std::string_view placement) {
    AnalyticsManager::Instance().TrackAdEvent(action, type, AdsHandler::SDK_NAME, placement);
}
}  // namespace

AdsHandler::~AdsHandler() {
    // When OnDestroy has already run, the handles are 0 and this pass releases nothing.
    ReleaseAds();
}

void AdsHandler::OnDestroy() {
    ReleaseAds();
}

void AdsHandler::ReleaseAds() {
    if (!network_) return;
    // The loop goes over pointers so that it can zero the members themselves; a zero handle marks
    // an advert as absent, which the ready checks and StartLoad rely on.
    for (platform::AdHandle* ad : {&rewardAd_, &interAd_, &bannerAd_}) {
        if (*ad) network_->Release(*ad);
        *ad = 0;
    }
}

void AdsHandler::Init() {
    if (inited_) {
        TaviLog::LogW(kTag, "Init called again; ignored");
        return;
    }
    // Set before the network lookup, so a call that found no network is not repeated by a later
    // Init.
    inited_ = true;
    network_ = world().FindService<platform::AdNetwork>();
    if (!network_) {
        TaviLog::LogW(kTag, "no advert network; adverts stay off");
        return;
    }

    const SDKBundleSettings& settings = SDKBundle::Settings();
    network_->SetLiveRules({settings.liveFillRate, settings.liveFrequencyCapSeconds,
                            settings.liveRewardedMinSeconds, settings.liveRewardedMaxSeconds});

    // The network's completion may come after this object is gone.
    engine::Ref<AdsHandler> self(this);
    network_->Initialize([self] {
        if (AdsHandler* handler = self.Get()) handler->OnNetworkInitialized();
    });

    std::string rewardUnit = SDKBundle::GetRewardUnitID();
    std::string interUnit = SDKBundle::GetInterUnitID();
    std::string bannerUnit = SDKBundle::GetBannerUnitID();
    // Test mode replaces all three configured units together, so no configured unit is requested
    // alongside a test one.
    if (SDKBundle::IsEnableTestMode()) {
        rewardUnit = TEST_REWARD_UNIT;
        interUnit = TEST_INTER_UNIT;
        bannerUnit = TEST_BANNER_UNIT;
    }

    // The advert callbacks capture this directly, unlike the guarded completion above. They depend
    // on none arriving once ReleaseAds has given the adverts back.
    platform::AdCallbacks reward;
    reward.loaded = [this] { HandleRewardedAdLoaded(); };
    reward.loadFailed = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
    reward.opened = [this] { HandleRewardedAdOpening(); };
    reward.failedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
    reward.closed = [this] { HandleRewardedAdClosed(); };
    reward.rewarded = [this] { HandleUserEarnedReward(); };
    rewardAd_ = network_->Create(platform::AdFormat::Rewarded, rewardUnit, std::move(reward));

    platform::AdCallbacks inter;
    inter.loaded = [this] { HandleOnAdLoaded(); };
    inter.loadFailed = [this](const std::string& m) { HandleOnAdFailedToLoad(m); };
    inter.opened = [this] { HandleOnAdOpened(); };
    inter.failedToShow = [this](const std::string& m) {
        TaviLog::Log(kTag, "【HandleOnAdFailedToShow event received with message: " + m);
        OnInterFailedToShowEvent.Invoke();
        // An advert that failed to open is replaced the same way as one that was closed.
        StartLoad(RequestType::Inter);
    };
    inter.closed = [this] { HandleOnAdClosed(); };
    interAd_ = network_->Create(platform::AdFormat::Interstitial, interUnit, std::move(inter));

    platform::AdCallbacks banner;
    banner.loaded = [this] { HandleBannerLoaded(); };
    banner.loadFailed = [this](const std::string& m) { HandleBannerFailedToLoad(m); };
    banner.opened = [this] { HandleBannerOpened(); };
    banner.closed = [this] { HandleBannerClosed(); };
    bannerAd_ = network_->Create(platform::AdFormat::Banner, bannerUnit, std::move(banner));

    // TryRequest sends nothing for a kind without a pacer. The banner gets one here too, although
    // its first load waits for ShowBanner.
    waitRequestList_[Slot(RequestType::Inter)].emplace(RequestType::Inter);
    waitRequestList_[Slot(RequestType::Reward)].emplace(RequestType::Reward);
    waitRequestList_[Slot(RequestType::Banner)].emplace(RequestType::Banner);
    OnADInitEvent.Invoke();
    TaviLog::Log(kTag, "【Ads Initialized】");
}

void AdsHandler::OnNetworkInitialized() {
    isInitSuccess_ = true;
    TaviLog::Log(kTag, "【 MobileAds Initialize");
    // StartLoad ignores a kind whose handle is still 0, so these first loads need the completion
    // to arrive after Init has created the adverts.
    StartLoad(RequestType::Inter);
    StartLoad(RequestType::Reward);
}

// Null until Init has set up the pacers, and for good when there is no network; callers check for
// it.
WaitRequest* AdsHandler::Wait(RequestType type) {
    auto& slot = waitRequestList_[Slot(type)];
    return slot ? &*slot : nullptr;
}

const WaitRequest* AdsHandler::GetWaitRequest(RequestType type) const {
    const auto& slot = waitRequestList_[Slot(type)];
    return slot ? &*slot : nullptr;
}

bool AdsHandler::IsLoading(RequestType type) const {
    return loading_[Slot(type)];
}

platform::AdHandle AdsHandler::Handle(RequestType type) const {
    switch (type) {
        case RequestType::Inter:
            return interAd_;
        case RequestType::Reward:
            return rewardAd_;
        case RequestType::Banner:
            return bannerAd_;
    }
    // Reached only by a value outside the enum; StartLoad takes the 0 as nothing to load.
    return 0;
}

void AdsHandler::StartLoad(RequestType type) {
    // loading_ covers just the wait before a request goes out, not the network's work on it.
    // Repeated calls during that wait merge into one request.
    if (!network_ || !Handle(type) || loading_[Slot(type)]) return;
    loading_[Slot(type)] = true;
    TryRequest(type);
}

void AdsHandler::TryRequest(RequestType type) {
    WaitRequest* wait = Wait(type);
    if (!loading_[Slot(type)] || !wait || !wait->IsReadyRequest()) return;
    // The flag has to drop as the request leaves: if it stayed set, StartLoad would return early
    // after the next failure or close and that kind would never load again.
    loading_[Slot(type)] = false;
    network_->Load(Handle(type));
    switch (type) {
        case RequestType::Inter:
            TrackAd(platform::AdAction::Request, platform::AdType::Interstitial,
                    "ad_Total_Interstitial_Request");
            // Each request sent adds to the pacer's delay, whatever its outcome; failures are
            // counted separately by AddFailTime.
            wait->AddDelayTime();
            TaviLog::Log(kTag, "【RequestInterAD");
            break;
        case RequestType::Reward:
            TrackAd(platform::AdAction::Request, platform::AdType::RewardedVideo,
                    "ad_Total_Reward_Request");
            wait->AddDelayTime();
            TaviLog::Log(kTag, "【RequestRewardAD");
            break;
        case RequestType::Banner:
            wait->AddDelayTime();
            TaviLog::Log(kTag, "【RequestBannerAD");
            break;
    }
}

void AdsHandler::Update() {
    if (!network_) return;
    float dt = world().time().deltaTime();
    network_->Update(dt);
    // The pacers advance before the requests are tried, so a wait that ends in this frame releases
    // its request in this frame.
    for (auto& wait : waitRequestList_)
        if (wait) wait->Update(dt);
    for (RequestType type : {RequestType::Inter, RequestType::Reward, RequestType::Banner})
        TryRequest(type);
    // An advert that was announced can go without an event of its own (shown, withdrawn,
    // expired): the same message then tells the advert buttons to look again.
    if (rewardAnnounced_ && !IsRewardADReady()) {
        // Cleared so the message goes out once for each announced advert; HandleRewardedAdLoaded
        // sets it again.
        rewardAnnounced_ = false;
        Send::SendMsg(SendType::RewardAdLoad);
    }
}

bool AdsHandler::IsRewardADReady() const {
    return network_ && rewardAd_ && network_->IsLoaded(rewardAd_);
}

bool AdsHandler::IsInterstitialADReady() const {
    return network_ && interAd_ && network_->IsLoaded(interAd_);
}

bool AdsHandler::IsBannerLoad() const {
    return network_ && bannerAd_ && network_->IsLoaded(bannerAd_);
}

// A call without a loaded advert only starts a load. The advert is not shown when it arrives,
// unlike the banner, so the caller has to ask again.
void AdsHandler::ShowRewardAD() {
    if (IsRewardADReady())
        network_->Show(rewardAd_);
    else
        StartLoad(RequestType::Reward);
}

void AdsHandler::ShowInterstitialAD() {
    if (IsInterstitialADReady())
        network_->Show(interAd_);
    else
        StartLoad(RequestType::Inter);
}

void AdsHandler::ShowBanner() {
    // Remembered before the check so that HandleBannerLoaded can show a banner that arrives later.
    isWaitShowBanner_ = true;
    if (IsBannerLoad())
        network_->Show(bannerAd_);
    else
        StartLoad(RequestType::Banner);
}

void AdsHandler::HideBanner() {
    // Dropping the wish keeps a banner still loading from appearing when it arrives, and stops the
    // retries after a failed load.
    isWaitShowBanner_ = false;
    if (network_ && bannerAd_) network_->Hide(bannerAd_);
}

// Interstitial.

void AdsHandler::HandleOnAdLoaded() {
    TaviLog::Log(kTag, "【HandleOnAdLoaded event received");
    OnInterLoadSucceedEvent.Invoke();
    if (WaitRequest* wait = Wait(RequestType::Inter)) wait->RemoveFailTime();
}

void AdsHandler::HandleOnAdFailedToLoad(const std::string& message) {
    TaviLog::Log(kTag, "【HandleOnAdFailedToLoad event received with message: " + message);
    OnInterLoadFailEvent.Invoke();
    // StartLoad comes before AddFailTime, so whether the retry may leave at once is judged by the
    // pacing as it stood before this failure. A retry that has to wait is then checked against the
    // updated pacer from Update.
    StartLoad(RequestType::Inter);
    if (WaitRequest* wait = Wait(RequestType::Inter)) wait->AddFailTime();
}

void AdsHandler::HandleOnAdOpened() {
    TaviLog::Log(kTag, "【HandleOnAdOpened event received");
    OnInterShownEvent.Invoke();
}

void AdsHandler::HandleOnAdClosed() {
    TaviLog::Log(kTag, "【HandleOnAdClosed event received");
    // AdManager restarts its interstitial interval on this event, before the next load is started.
    OnInterCloseEvent.Invoke();
    StartLoad(RequestType::Inter);
}

// Rewarded.

void AdsHandler::HandleRewardedAdLoaded() {
    TaviLog::Log(kTag, "【HandleRewardedAdLoaded event received");
    TrackAd(platform::AdAction::Loaded, platform::AdType::RewardedVideo, "ad_Total_Reward_Loaded");
    if (WaitRequest* wait = Wait(RequestType::Reward)) wait->RemoveFailTime();
    OnRVLoadSucceedEvent.Invoke();
    // Update watches this flag to notice when the announced advert is no longer available.
    rewardAnnounced_ = true;
    Send::SendMsg(SendType::RewardAdLoad);
}

void AdsHandler::HandleRewardedAdFailedToLoad(const std::string& message) {
    TaviLog::Log(kTag, "【HandleRewardedAdFailedToLoad event received with message: " + message);
    OnRVLoadFailedEvent.Invoke();
    StartLoad(RequestType::Reward);
    // As with the interstitial, the failure is added after the retry has been queued.
    if (WaitRequest* wait = Wait(RequestType::Reward)) wait->AddFailTime();
}

void AdsHandler::HandleRewardedAdOpening() {
    TaviLog::Log(kTag, "【HandleRewardedAdOpening event received");
    OnRVShownEvent.Invoke();
}

void AdsHandler::HandleRewardedAdFailedToShow(const std::string& message) {
    TaviLog::Log(kTag, "【HandleRewardedAdFailedToShow event received with message: " + message);
    // The network's message takes the placement argument here, so analytics receives the failure
    // text in that position.
    TrackAd(platform::AdAction::FailedShow, platform::AdType::RewardedVideo, message);
    OnRVFailedToShowEvent.Invoke();
    StartLoad(RequestType::Reward);
}

void AdsHandler::HandleRewardedAdClosed() {
    TaviLog::Log(kTag, "【HandleRewardedAdClosed event received");
    OnRVCloseEvent.Invoke();
    // Closing only fetches the next advert; it grants nothing, because the reward has its own
    // callback.
    StartLoad(RequestType::Reward);
}

void AdsHandler::HandleUserEarnedReward() {
    TaviLog::Log(kTag, "【HandleUserEarnedReward event received");
    // AdManager listens to this event and starts the wait for the player's callback from it.
    OnRVRewardUserEvent.Invoke();
}

// Banner: loaded and shown on request only.

void AdsHandler::HandleBannerLoaded() {
    TaviLog::Log(kTag, "【HandleAdLoaded event received");
    if (WaitRequest* wait = Wait(RequestType::Banner)) wait->RemoveFailTime();
    OnBannerLoadSucceedEvent.Invoke();
    // A banner hidden while it was loading stays loaded but unseen until ShowBanner is called.
    if (isWaitShowBanner_) network_->Show(bannerAd_);
}

void AdsHandler::HandleBannerFailedToLoad(const std::string& message) {
    TaviLog::Log(kTag, "【HandleAdFailedToLoad event received with message: " + message);
    OnBannerLoadFailEvent.Invoke();
    // Nobody is waiting for a hidden banner, so its failure is neither retried nor added to the
    // pacer.
    if (!isWaitShowBanner_) return;
    StartLoad(RequestType::Banner);
    if (WaitRequest* wait = Wait(RequestType::Banner)) wait->AddFailTime();
}

void AdsHandler::HandleBannerOpened() {
    TaviLog::Log(kTag, "【HandleAdOpened event received");
    OnBannerShownEvent.Invoke();
}

void AdsHandler::HandleBannerClosed() {
    TaviLog::Log(kTag, "【HandleAdClosed event received");
    // No reload follows, and isWaitShowBanner_ keeps its value; a new banner load starts from
    // ShowBanner or from a failed load while one is still wanted.
    OnBannerCloseEvent.Invoke();
}

}  // namespace game
