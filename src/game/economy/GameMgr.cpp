#include "game/economy/GameMgr.h"

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/ads/DataUpload.h"
#include "game/core/RuleEvents.h"
#include "game/core/TimerUpdate.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/economy/TimeMgr.h"
#include "game/refdata/TaskEnums.h"

namespace game {

void GameMgr::Init() {
    if (isInit_) {
        engine::Log::Warning("GameMgr: Init called again; ignored");
        return;
    }
    isInit_ = true;
    coin_ = std::make_unique<LocalBindDoubleValue>("GameCoin", kDefaultCoin);
    diamond_ = std::make_unique<LocalBindIntValue>("GameDiamond", 0);
    level_ = std::make_unique<LocalBindIntValue>("GameLevel", 0);
    playTime_ = std::make_unique<LocalBindIntValue>("PlayTime", 0);
    if (level_->Value() == 0) {
        // The first start: level 0 is the only stored value that is repaired.
        level_->SetValue(1);
        DataUpload::LevelUp(1);
    }
    exp_ = std::make_unique<LocalBindDoubleValue>("GameExp", 0);
    // The farm's windows replace the loading window once start-up has settled.
    TimerUpdate::Instance().AddTimer(
        0.2f, [&events = world().Service<RuleEvents>()] { events.OnStartSettled.Invoke(); });
    TryUploadMinute();
}

template <class V>
V& GameMgr::Bound(std::unique_ptr<V>& value, std::unique_ptr<V>& standIn, const char* name) {
    if (value) return *value;
    engine::Log::Error(std::string("GameMgr: ") + name + " used before Init");
    using T = std::remove_cvref_t<decltype(std::declval<V&>().Value())>;
    if (!standIn) standIn = std::make_unique<V>(T{});
    return *standIn;
}

LocalBindDoubleValue& GameMgr::Coin() {
    return Bound(coin_, coinStandIn_, "Coin");
}
LocalBindIntValue& GameMgr::Diamond() {
    return Bound(diamond_, diamondStandIn_, "Diamond");
}
LocalBindIntValue& GameMgr::Level() {
    return Bound(level_, levelStandIn_, "Level");
}
LocalBindDoubleValue& GameMgr::Exp() {
    return Bound(exp_, expStandIn_, "Exp");
}
LocalBindIntValue& GameMgr::PlayTime() {
    return Bound(playTime_, playTimeStandIn_, "PlayTime");
}

double GameMgr::GetExpNeed() {
    return GetExpNeed(Level().Value());
}

double GameMgr::GetExpNeed(int level) {
    // Single precision throughout, as the table of levels was made; L * 30 in integers.
    float levelsAbove1 = static_cast<float>(level - 1);
    // Widened before the multiplication, since a very high level times 30 would overflow an int.
    float perLevel = static_cast<float>(static_cast<int64_t>(level) * 30);
    // Level 1 needs 1.0 * 30 + 20 = 50, and level 3 needs about 1.1 * 90 + 20 = 119.
    float need = (levelsAbove1 * 0.05f + 1.0f) * perLevel + 20.0f;
    return static_cast<double>(need);
}

bool GameMgr::CanLevelUp() {
    return Exp().Value() >= GetExpNeed();
}

void GameMgr::AddExp(double count) {
    double multiplier = 1;
    if (RewardMgr* rewards = RewardMgr::InstanceOrNull()) {
        if (RewardData* doubleExp = rewards->GetRewardData(RewardType::DoubleExp);
            doubleExp && doubleExp->IsReward())
            multiplier = 2;
    }
    Exp().SetValue(Exp().Value() + multiplier * count);
    // The step must be started before TryLevelUp below, which completes it on reaching level 2;
    // completion is accepted only from a running step.
    if (Level().Value() == 1 && CanLevelUp()) {
        if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::LevelUp))
            guide->TryStartGuide();
    }
    // One call gives at most one level, however large the gain: 500 points at level 1 lead to
    // level 2 with 0 experience.
    TryLevelUp();
}

bool GameMgr::TryLevelUp() {
    if (Exp().Value() < GetExpNeed()) return false;
    // One more level would overflow the int. The test stands before the reset, so the experience
    // is kept when the level cannot rise.
    if (Level().Value() == std::numeric_limits<int>::max()) return false;  // a damaged save
    // Experience past the threshold is dropped, not carried over.
    Exp().SetValue(0);
    Level().SetValue(Level().Value() + 1);
    // Held in a local so that the event, the upload and the tutorial check all work with the same
    // number, whatever listeners do in between.
    int level = Level().Value();
    world().Service<RuleEvents>().OnLevelUp.Invoke(level);
    DataUpload::LevelUp(level);
    if (level == 2) {
        if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::LevelUp))
            guide->TryCompleteGuide();
    }
    return true;
}

double GameMgr::GetEarnPerSec() {
    if (earnPerSecSource_) return earnPerSecSource_();
    if (!warnedNoEarnings_) {
        warnedNoEarnings_ = true;
        engine::Log::Warning("GameMgr: no earnings source is set; earnings per second read as 0");
    }
    return 0;
}

void GameMgr::SetEarnPerSecSource(std::function<double()> source) {
    earnPerSecSource_ = std::move(source);
}

void GameMgr::Tick() {
    if (!isInit_) return;
    float dt = world().time().deltaTime();
    gameTimer_ += dt;
    if (gameTimer_ > 60) {
        gameTimer_ = 0;  // the overshoot is dropped
        TaskMgr::Instance().AddTaskProgress(TaskTarget::PlayTime, 1);
    }
    playTimer_ += dt;
    // At most one second is counted per frame and the remainder is dropped. Frames of 0.4 s pass
    // the mark at 1.2 s and count as 1, so the counter runs somewhat behind real time.
    if (!(playTimer_ > 1)) return;
    playTimer_ = 0;
    // 5999 still rises to 6000, then counting stops. Returning here also skips the upload, which
    // would otherwise report minute 100 again every second.
    if (playTime_->Value() > kPlayTimeLimit - 1) return;
    // Only the calendar day of the first login is counted.
    TimeMgr& time = TimeMgr::Instance();
    if (TimeMgr::WholeDaysBetween(time.FirstLoginTime(), world().clock().Now()) > 0) return;
    playTime_->SetValue(playTime_->Value() + 1);
    TryUploadMinute();
}

void GameMgr::TryUploadMinute() {
    int seconds = PlayTime().Value();
    // 120 seconds report minute 2, while 125 report nothing. Zero passes the test too, so a start
    // with no counted time reports minute 0.
    if (seconds % 60 == 0) DataUpload::Minute(seconds / 60);
}

}  // namespace game
