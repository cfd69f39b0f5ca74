#pragma once

#include "engine/WallClock.h"
#include "game/core/MsgPayload.h"
#include "game/core/Singleton.h"

namespace game {

// Asks for a store rating after level-ups: not in the game's first minute, at most five
// prompts in all, never again once the player agreed. On the desktop, agreeing only records
// that the player did.
class RateMgr : public SingletonComponent<RateMgr> {
  public:
    static constexpr const char* RATE_COUNT_KEY = "RateCountKey";
    static constexpr const char* HAS_RATING_KEY = "HasRating";
    static constexpr const char* FIRST_TIME_KEY = "FirstTimeKey";
    static constexpr const char* LAST_RATE_TIME_KEY = "LastRateTimeKey";
    static constexpr int kMaxPrompts = 5;
    static constexpr double kWaitSeconds = 60;

    // Loads the count and the flag, takes the open time, and follows OpenGame.
    void Init();

    // Opens the prompt if the time has come.
    void ShowRate();
    // A minute has passed since the game was opened.
    bool IsTimeToOpen() const;
    // Counts and opens the prompt unless the player agreed or was asked five times.
    void OpenWindow();
    // The player agreed.
    void Rate();

    int RateCount() const { return rateCount_; }
    void SetRateCount(int count);  // stored at once
    bool HasRated() const { return hasRated_; }
    void SetHasRated(bool rated);  // stored at once
    const engine::DateTime& openTime() const { return openTime_; }

  protected:
    void OnDestroy() override;

  private:
    void OnOpenGame(const MsgPayload& payload);

    int rateCount_ = 0;
    bool hasRated_ = false;
    engine::DateTime openTime_;
    bool subscribed_ = false;
};

}  // namespace game
