/*
 * Keeps the level of one research line, whose price in coins grows by a factor while its gain
 * grows by a fixed step. TryLevelUp checks and pays, then hands over to LevelUp, which raises
 * without payment, stores the level and only then informs listeners.
 */
#include "game/economy/ResearchData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/core/ToolFormat.h"
#include "game/economy/GameMgr.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {

ResearchData::ResearchData(const RefResearch& row)
    : refData_(&row), key_(Utility::Text::Format(LevelKey, row.Index)) {
    level_ = LocalDataBuffer::GetInt(key_, 1);
    if (level_ > row.MaxLevel) SetLevel(row.MaxLevel);
}

void ResearchData::SetLevel(int value) {
    level_ = value;
    LocalDataBuffer::SetInt(key_, value);
}

double ResearchData::GetCost(int lvl) const {
    // CostAdd is a factor here, not an amount: a BaseCost of 100 and a CostAdd of 2 give 100, 200
    // and 400 for levels 1 to 3.
    return static_cast<double>(refData_->BaseCost) *
           tool::Pow(static_cast<double>(refData_->CostAdd), lvl - 1);
}

float ResearchData::GetGainAdd() const {
    // Level 1 gives no gain; with 0.5 per level, level 4 gives 1.5.
    return refData_->GainPerLevel * static_cast<float>(level_ - 1);
}

bool ResearchData::CanLevelUpByCoin() const {
    return level_ < refData_->MaxLevel && GameMgr::Instance().Coin().Value() >= GetCost(level_);
}

bool ResearchData::CanLevelUpByAd() const {
    return level_ < refData_->MaxLevel && GameMgr::Instance().Coin().Value() < GetCost(level_);
}

bool ResearchData::TryLevelUp() {
    if (!CanLevelUpByCoin()) return false;
    auto& coin = GameMgr::Instance().Coin();
    // The price depends on level_, so it is charged before LevelUp changes it.
    coin.SetValue(coin.Value() - GetCost(level_));
    LevelUp(1);
    return true;
}

void ResearchData::LevelUp(int count) {
    if (level_ >= refData_->MaxLevel) return;
    if (count < 1) {
        engine::Log::Warning("ResearchData: ignoring a level-up by " + std::to_string(count) +
                             " for line " + std::to_string(refData_->Index));
        return;
    }
    // The 64-bit sum keeps a huge count from overflowing before the cut to MaxLevel.
    int64_t raised = static_cast<int64_t>(level_) + count;
    SetLevel(static_cast<int>(std::min<int64_t>(raised, std::numeric_limits<int>::max())));
    if (refData_->MaxLevel < level_) SetLevel(refData_->MaxLevel);
    OnLevelUp.Invoke(level_);
    Send::SendMsg(SendType::Research, this);
}

int ResearchData::GetFreeUpgradeLevel() const {
    double budget = GameMgr::Instance().GetEarnPerSec() * 300.0;  // five minutes of earnings
    int i = 0;
    double sum = 0;
    // Testing the maximum first means that no price beyond the last level is added. With prices of
    // 100, 200 and 400 and a budget of 350, the sums 100 and 300 fit and 700 does not, so i ends
    // at 2.
    while (static_cast<int64_t>(level_) + i < refData_->MaxLevel) {
        sum += GetCost(level_ + i);
        if (sum > budget) break;
        ++i;
    }
    // At the maximum level, or when not even one level fits the budget, i is 0 and the answer is
    // still 1.
    return std::max(i, 1);
}

}  // namespace game
