/*
 * Works out what a farm hand can do and costs at its level, and carries out its hiring and
 * upgrades. Level, hired flag and hiring price are kept under storage keys built from the row's
 * Id, so Ids must be unique. The paid calls test, take the coins and hand over to LevelUp or
 * DoUnlock, which change the record first and notify afterwards. WorkerMgr listens to OnUnlock to
 * put the new hand on the farm.
 */
#include "game/farm/WorkerData.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "game/ads/DataUpload.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/economy/GameMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/farm/WorkerMgr.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/refdata/RefWorker.h"

namespace game {

namespace {
std::string KeyOf(const char* pattern, int id) {
    return Utility::Text::Format(pattern, id);
}
}  // namespace

WorkerData::WorkerData(const RefWorker& ref) : ref_(&ref) {
    const int id = ref.Id;
    level_ = LocalDataBuffer::GetInt(KeyOf(LevelKey, id), 1);
    if (level_ > ref.MaxLevel) SetLevel(ref.MaxLevel);
    isUnlock_ = std::make_unique<LocalBindBoolValue>(KeyOf(UnlockKey, id), false);
    // The first hand is hired for nothing.
    const double unlockCost = (id == 0 && level_ == 1) ? 0.0 : static_cast<double>(ref.UnlockCost);
    unlockCost_ = std::make_unique<LocalBindDoubleValue>(KeyOf(UnlockCostKey, id), unlockCost);
}

int WorkerData::Id() const {
    return ref_->Id;
}

void WorkerData::SetLevel(int level) {
    level_ = level;
    LocalDataBuffer::SetInt(KeyOf(LevelKey, ref_->Id), level);
}

bool WorkerData::ReachUnlockLevel() const {
    return GameMgr::Instance().Level().Value() >= ref_->UnlockLevel;
}

// Linear from 1.0 at level 1: a SpeedAdd of 0.1 gives 1.3 at level 4.
float WorkerData::GetSpeed() const {
    return 1.0f + ref_->SpeedAdd * static_cast<float>(level_ - 1);
}

int WorkerData::GetCapacity() const {
    return ref_->BaseCapacity + ref_->CapacityAdd * (level_ - 1);
}

// Grows geometrically: with a BaseCost of 100 and a CostAdd of 2, leaving level 3 costs 100 * 2^2
// = 400.
double WorkerData::GetCost(int lvl) const {
    // A float power, as the balance sheet was made with.
    const float factor = static_cast<float>(
        std::pow(static_cast<double>(ref_->CostAdd), static_cast<double>(lvl - 1)));
    return static_cast<double>(ref_->BaseCost * factor);
}

bool WorkerData::CanLevelUp() const {
    return isUnlock_->Value() && level_ < ref_->MaxLevel &&
           GameMgr::Instance().Coin().Value() >= GetCost();
}

bool WorkerData::CanLevelUpByAd() const {
    return isUnlock_->Value() && level_ < ref_->MaxLevel &&
           GameMgr::Instance().Coin().Value() < GetCost();
}

bool WorkerData::TryLevelUp() {
    if (!isUnlock_->Value() || !CanLevelUp()) return false;
    auto& coin = GameMgr::Instance().Coin();
    // Paid before LevelUp, because GetCost() reads level_ and would return the next step's price
    // afterwards.
    coin.SetValue(coin.Value() - GetCost());
    LevelUp(1);
    return true;
}

void WorkerData::LevelUp(int count) {
    if (level_ >= ref_->MaxLevel) return;
    if (count <= 0) {
        engine::Log::Warning("WorkerData.LevelUp: ignoring a count of " + std::to_string(count) +
                             " for worker " + std::to_string(ref_->Id));
        return;
    }
    // Subtracting first keeps a huge count from overflowing.
    SetLevel(count >= ref_->MaxLevel - level_ ? ref_->MaxLevel : level_ + count);
    // Fired after the level is stored, so listeners read the new speed, capacity and price.
    OnLevelUp.Invoke(this);
    Send::SendMsg(SendType::UpgradeWorker, this);
}

// Adds up successive prices until the budget is passed: prices of 100, 200 and 400 against 350
// give sums of 100, 300 and 700, so 2. At the maximum level the result is still 1, which LevelUp
// then ignores.
int WorkerData::GetFreeUpgradeLevel() const {
    const double budget = GameMgr::Instance().GetEarnPerSec() * 300.0;
    const int level = level_;
    int i = 0;
    double sum = 0;
    while (level + i < ref_->MaxLevel) {
        sum += GetCost(level + i);
        if (sum > budget) break;
        ++i;
    }
    return std::max(i, 1);
}

bool WorkerData::CanUnlockByCoin() const {
    return ReachUnlockLevel() && WorkerMgr::Instance().PreDataUnlock(*this) &&
           !isUnlock_->Value() && unlockCost_->Value() <= GameMgr::Instance().Coin().Value();
}

bool WorkerData::TryUnlock() {
    if (!CanUnlockByCoin()) return false;
    auto& coin = GameMgr::Instance().Coin();
    coin.SetValue(coin.Value() - unlockCost_->Value());
    DoUnlock();
    return true;
}

void WorkerData::DoUnlock() {
    if (isUnlock_->Value()) return;
    // Must be set before OnUnlock fires: WorkerMgr::OnWorkerUnlock creates a walking worker only
    // if this already reads true.
    isUnlock_->SetValue(true);
    OnUnlock.Invoke(this);
    Send::SendMsg(SendType::WorkerUnlock, this);
    TaskMgr::Instance().AddTaskProgress(TaskTarget::Worker, 1);
    DataUpload::Worker(ref_->Id);
}

}  // namespace game
