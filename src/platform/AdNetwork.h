#pragma once

#include <functional>
#include <string>

namespace platform {

enum class AdFormat { Rewarded, Interstitial, Banner };

// What an advert reports back. Every callback arrives on the main thread, from Update, never
// from inside the call that caused it.
struct AdCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> loadFailed;
    std::function<void()> opened;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void()> closed;
    std::function<void()> rewarded;  // rewarded adverts only, once, before closed
};

// How a network serves live units (test units always serve at once): the share of loads it
// fills, the pause after a show before the same unit fills again, and how long a full-screen
// advert runs.
struct AdServingRules {
    float fillRate = 1.0f;
    float frequencyCapSeconds = 0.0f;
    float minShowSeconds = 3.0f;
    float maxShowSeconds = 3.0f;
};

// A handle to one advert object of the network; 0 is none.
using AdHandle = int;

// An advert network: one advert object per unit, loaded, shown and (banners) hidden.
class AdNetwork {
  public:
    // Units that always serve test adverts.
    static constexpr const char* kTestRewardedUnit = "test/rewarded";
    static constexpr const char* kTestInterstitialUnit = "test/interstitial";
    static constexpr const char* kTestBannerUnit = "test/banner";

    virtual ~AdNetwork() = default;

    // onComplete runs, from a later Update, once the network is ready for requests.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual AdHandle Create(AdFormat format, std::string unitId, AdCallbacks callbacks) = 0;
    // Forgets the advert and its callbacks; pending callbacks are dropped.
    virtual void Release(AdHandle ad) = 0;
    // Requests an advert; ends with loaded or loadFailed. A load while one is pending or an
    // advert is loaded is ignored.
    virtual void Load(AdHandle ad) = 0;
    virtual bool IsLoaded(AdHandle ad) const = 0;
    // Shows the loaded advert (opened, then closed; rewarded in between for rewarded
    // adverts), or reports failedToShow when there is none.
    virtual void Show(AdHandle ad) = 0;
    // Takes a shown banner down (closed); nothing for other formats.
    virtual void Hide(AdHandle ad) = 0;
    // The rules for live units, from the bundle's settings; a network may ignore them.
    virtual void SetLiveRules(const AdServingRules& rules) { (void)rules; }
    // Called once per frame with the frame's game time; delivers what has become due.
    virtual void Update(float deltaSeconds) = 0;
};

}  // namespace platform
