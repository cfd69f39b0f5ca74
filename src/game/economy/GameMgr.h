#pragma once

#include <functional>
#include <memory>

#include "game/core/Singleton.h"
#include "game/persistence/LocalBindValue.h"

namespace game {

// The player's wallet (coins, diamonds), experience and level, and the first day's play-time
// counter. The values are persistent bound values: other code reads and changes them through
// Value()/SetValue(), windows listen to them. They exist from Init on.
//
//     auto& coin = GameMgr::Instance().Coin();
//     if (coin.Value() >= cost) coin.SetValue(coin.Value() - cost);
class GameMgr : public SingletonComponent<GameMgr> {
  public:
    static constexpr double kDefaultCoin = 8000;
    static constexpr int kPlayTimeLimit = 6000;  // seconds of the first day that are counted

    // Binds the values, repairs a level of 0 (the first start) to 1, and reports the current
    // minute. Once per run; a second call is refused with a warning.
    void Init();
    // The task minute counter and the first day's play-time counter.
    void Tick();
    bool isInit() const { return isInit_; }

    // Before Init these log an error and give a keyless stand-in, so nothing is stored.
    LocalBindDoubleValue& Coin();
    LocalBindIntValue& Diamond();
    LocalBindIntValue& Level();
    LocalBindDoubleValue& Exp();
    LocalBindIntValue& PlayTime();

    // Experience the level needs: ((L - 1) * 0.05 + 1) * (L * 30) + 20 in single precision.
    double GetExpNeed();
    static double GetExpNeed(int level);
    bool CanLevelUp();
    // Adds count (twice it while DoubleExp runs), then tries one level-up.
    void AddExp(double count);
    // One level when the experience suffices; the experience then starts again from 0.
    bool TryLevelUp();

    // The farm's coins per second, from the source the farm sets; 0 (with one warning per run)
    // while there is none.
    double GetEarnPerSec();
    // Where GetEarnPerSec reads from: the chicken manager sets it when it comes up. An empty
    // function removes the source.
    void SetEarnPerSecSource(std::function<double()> source);
    bool hasEarnPerSecSource() const { return static_cast<bool>(earnPerSecSource_); }

    // Reports the minute when the counted play time is a whole number of minutes.
    void TryUploadMinute();

    float gameTimer() const { return gameTimer_; }
    float playTimer() const { return playTimer_; }

  private:
    template <class V>
    V& Bound(std::unique_ptr<V>& value, std::unique_ptr<V>& standIn, const char* name);

    bool isInit_ = false;
    std::unique_ptr<LocalBindDoubleValue> coin_;
    std::unique_ptr<LocalBindIntValue> diamond_;
    std::unique_ptr<LocalBindIntValue> level_;
    std::unique_ptr<LocalBindDoubleValue> exp_;
    std::unique_ptr<LocalBindIntValue> playTime_;
    // Handed out before Init.
    std::unique_ptr<LocalBindDoubleValue> coinStandIn_, expStandIn_;
    std::unique_ptr<LocalBindIntValue> diamondStandIn_, levelStandIn_, playTimeStandIn_;

    std::function<double()> earnPerSecSource_;
    bool warnedNoEarnings_ = false;

    float gameTimer_ = 0;  // seconds since the last task-progress minute
    float playTimer_ = 0;  // seconds since the last play-time second
};

}  // namespace game
