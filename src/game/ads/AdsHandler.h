#pragma once

#include <array>
#include <optional>

#include "engine/Callback.h"
#include "game/ads/WaitRequest.h"
#include "game/core/Singleton.h"
#include "platform/AdNetwork.h"

namespace game {

// The bundle's advert side: one rewarded advert, one interstitial and one banner of the
// advert network. It paces its load requests, loads again after every show, close and
// failure, and turns the network's callbacks into its own events.
class AdsHandler : public SingletonComponent<AdsHandler> {
  public:
    static constexpr const char* SDK_NAME = "Admob";
    static constexpr const char* TEST_REWARD_UNIT = platform::AdNetwork::kTestRewardedUnit;
    static constexpr const char* TEST_INTER_UNIT = platform::AdNetwork::kTestInterstitialUnit;
    static constexpr const char* TEST_BANNER_UNIT = platform::AdNetwork::kTestBannerUnit;

    ~AdsHandler() override;

    // Starts the network (its completion loads an interstitial and a rewarded advert) and
    // creates the three adverts. Without a network in the World adverts stay off (logged).
    void Init();
    bool isInitSuccess() const { return isInitSuccess_; }

    bool IsRewardADReady() const;
    bool IsInterstitialADReady() const;
    bool IsBannerLoad() const;
    // Shows the loaded advert, or starts loading one when none is.
    void ShowRewardAD();
    void ShowInterstitialAD();
    void ShowBanner();
    void HideBanner();

    const WaitRequest* GetWaitRequest(RequestType type) const;
    bool IsLoading(RequestType type) const;

    engine::Callback<> OnADInitEvent;
    engine::Callback<> OnInterLoadFailEvent, OnInterLoadSucceedEvent, OnInterShownEvent,
        OnInterSucceedShownEvent, OnInterFailedToShowEvent, OnInterCloseEvent;
    engine::Callback<> OnRVLoadSucceedEvent, OnRVLoadFailedEvent, OnRVShownEvent, OnRVCloseEvent,
        OnRVRewardUserEvent, OnRVFailedToShowEvent;
    engine::Callback<> OnBannerLoadSucceedEvent, OnBannerLoadFailEvent, OnBannerClickEvent,
        OnBannerShownEvent, OnBannerCloseEvent;

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    // Starts the kind's load unless one is already on its way: the request goes out as soon as
    // the kind's pacing allows.
    void StartLoad(RequestType type);
    void TryRequest(RequestType type);
    WaitRequest* Wait(RequestType type);
    platform::AdHandle Handle(RequestType type) const;
    void ReleaseAds();

    void OnNetworkInitialized();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward();
    void HandleBannerLoaded();
    void HandleBannerFailedToLoad(const std::string& message);
    void HandleBannerOpened();
    void HandleBannerClosed();

    platform::AdNetwork* network_ = nullptr;
    platform::AdHandle rewardAd_ = 0, interAd_ = 0, bannerAd_ = 0;
    bool rewardAnnounced_ = false;  // RewardAdLoad told the buttons an advert is ready
    bool inited_ = false;
    bool isInitSuccess_ = false;
    bool isWaitShowBanner_ = false;
    // The load on its way for each kind (waiting for its pacing), by RequestType.
    std::array<bool, 3> loading_{};
    std::array<std::optional<WaitRequest>, 3> waitRequestList_;
};

}  // namespace game
