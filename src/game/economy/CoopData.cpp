/*
 * Turns a coop table row and one stored level into prices and capacities, and raises that level.
 * Nothing derived is kept: costs and places are worked out from level_ on each call, so a level
 * change needs no refresh. TryLevelUp checks and pays, then hands over to LevelUp, which raises
 * without payment and tells the listeners, the upload and the message bus.
 */
#include "game/economy/CoopData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "game/ads/DataUpload.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/economy/GameMgr.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {

namespace {
// base + add * (lvl - 1), kept inside the int range whatever the table holds.
int Linear(int base, int add, int lvl) {
    // Two int factors and an int base cannot overflow 64 bits, so the clamp sees the true result.
    // Base 100, add 50 and level 3 give 100 + 50 * 2 = 200.
    int64_t value =
        static_cast<int64_t>(base) + static_cast<int64_t>(add) * (static_cast<int64_t>(lvl) - 1);
    value = std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max());
    return static_cast<int>(value);
}
}  // namespace

CoopData::CoopData(const RefCoop& row)
    : refData_(&row), key_(Utility::Text::Format(LevelKey, row.Index)) {
    level_ = LocalDataBuffer::GetInt(key_, 1);
    if (level_ > row.MaxLevel) SetLevel(row.MaxLevel);
}

void CoopData::SetLevel(int value) {
    level_ = value;
    LocalDataBuffer::SetInt(key_, value);
}

int CoopData::GetCost(int lvl) const {
    return Linear(refData_->BaseCost, refData_->CostAdd, lvl);
}

int CoopData::GetChickenCapacity() const {
    return Linear(refData_->DefChickenCapacity, refData_->ChickenCapacityAdd, level_);
}

int CoopData::GetChickenCapacityAdd() const {
    // A base of 0 leaves just the part gained through levels: nothing at level 1, and 8 at level 3
    // when each level adds 4.
    return Linear(0, refData_->ChickenCapacityAdd, level_);
}

int CoopData::GetEggCapacity() const {
    return Linear(refData_->DefEggCapacity, refData_->EggCapacityAdd, level_);
}

int CoopData::GetEggCapacityAdd() const {
    return Linear(0, refData_->EggCapacityAdd, level_);
}

bool CoopData::CanLevelUpByDiamond() const {
    return level_ < refData_->MaxLevel && GameMgr::Instance().Diamond().Value() >= GetCost();
}

bool CoopData::CanLevelUpByAd() const {
    return level_ < refData_->MaxLevel && !CanLevelUpByDiamond() &&
           GameMgr::Instance().Diamond().Value() < GetCost();
}

bool CoopData::TryLevelUp() {
    if (!CanLevelUpByDiamond()) return false;
    auto& diamond = GameMgr::Instance().Diamond();
    // GetCost() follows level_, so the price has to be taken before LevelUp moves it.
    diamond.SetValue(diamond.Value() - GetCost());
    LevelUp(1);
    return true;
}

void CoopData::LevelUp(int count) {
    if (level_ >= refData_->MaxLevel) return;
    if (count < 1) {
        engine::Log::Warning("CoopData: ignoring a level-up by " + std::to_string(count));
        return;
    }
    // Added in 64 bits because a large count could overflow an int. Level 8 raised by 5 under a
    // MaxLevel of 10 is set to 13, then cut to 10, and both steps come before the callback, so
    // listeners receive 10.
    int64_t raised = static_cast<int64_t>(level_) + count;
    SetLevel(static_cast<int>(std::min<int64_t>(raised, std::numeric_limits<int>::max())));
    if (level_ > refData_->MaxLevel) SetLevel(refData_->MaxLevel);
    OnLevelUp.Invoke(level_);
    DataUpload::CoopLevel(level_);
    Send::SendMsg(SendType::Coop, this);
}

int CoopData::GetFreeUpgradeLevel() const {
    // The loop below tests MaxLevel only after counting a level, so it relies on starting below
    // the maximum.
    if (IsMaxLevel()) return 1;
    // Coin earnings of five minutes, although coop levels are priced in diamonds.
    double budget = GameMgr::Instance().GetEarnPerSec() * 300.0;
    int i = 0;
    double sum = 0;
    double cost = GetCost();
    // Adds up the prices of successive levels until the budget is passed. With a first price of
    // 10, a CostAdd of 5 and a budget of 40 the sums are 10, 25 and 45, so two levels fit.
    while (true) {
        sum += cost;
        if (sum > budget) break;
        cost += refData_->CostAdd;
        ++i;
        if (static_cast<int64_t>(level_) + i >= refData_->MaxLevel) break;
    }
    return i <= 1 ? 1 : i;
}

}  // namespace game
