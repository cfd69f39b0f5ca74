#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/core/Singleton.h"

namespace game {

// The game's one way to adverts. Screens ask whether a rewarded advert is ready and show one
// with a placement name and what to run once the player has earned the reward; interstitials
// are spaced out and can be switched off for good. Every step is reported to analytics.
//
//     if (AdManager::Instance().IsRewardADReady())
//         AdManager::Instance().ShowRewardAD("Spin", [this] { StartSpin(); });
class AdManager : public SingletonComponent<AdManager> {
  public:
    static constexpr const char* REMOVE_AD_KEY = "REMOVE_NO_KEY";
    static constexpr float delayRewardTime = 0.1f;

    // Called by the bundle's start-up when adverts are on: reads the spacing and the
    // off-switch, follows the handler's events and starts the handler. Runs once.
    void Init();
    bool inited() const { return inited_; }

    bool IsRewardADReady() const;
    // Shows the rewarded advert if one is loaded; doneCallBack runs 0.1 s after the reward.
    // A later call replaces a callback still pending. Without an advert it does nothing.
    void ShowRewardAD(const std::string& adName, std::function<void()> doneCallBack);
    bool IsInterstitialADReady() const;
    void ShowShowInterstitialAD();
    void OnInterClose();
    void OnInterShown();
    void OnRVRewardUser();
    // Switches interstitials off for good.
    void RemoveAds();

    bool IsRemoveAD() const { return m_isRemoveAD; }
    void SetIsRemoveAD(bool removed);  // stored at once

    bool IsBannerADReady() const;
    void ShowBannerAD();
    void HideBannerAD();

    const std::string& AdName() const { return adName_; }
    bool HasPendingReward() const { return static_cast<bool>(rewardDoneCallBack_); }

    float interTime = 15;
    float curInterTime = 0;
    bool isReadyInterTime = false;

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    std::string adName_;
    std::function<void()> rewardDoneCallBack_;
    // The wait between the reward and its callback, on the game clock.
    bool rewardDelayRunning_ = false;
    double rewardDue_ = 0;
    int64_t rewardDelayFrame_ = 0;
    bool m_isRemoveAD = false;
    bool inited_ = false;
};

}  // namespace game
