#pragma once

#include <memory>

#include "engine/Callback.h"
#include "game/persistence/LocalBindValue.h"

namespace game {

class RefWorker;

// The persistent record of one farm hand: its level, whether it is hired, and what hiring it
// still costs. One per worker table row, made by WorkerMgr at start-up and kept for the run.
class WorkerData {
  public:
    static constexpr const char* LevelKey = "WorkerData_Level{0}";
    static constexpr const char* UnlockKey = "worker_Id{0}";
    static constexpr const char* UnlockCostKey = "WorkerUnlockCost_Id{0}";

    // Reads the stored level (a level above the row's maximum is clamped and stored again).
    explicit WorkerData(const RefWorker& ref);
    WorkerData(const WorkerData&) = delete;
    WorkerData& operator=(const WorkerData&) = delete;

    const RefWorker& RefData() const { return *ref_; }
    int Id() const;

    int Level() const { return level_; }
    // Stores at once; no clamping.
    void SetLevel(int level);
    LocalBindBoolValue& IsUnlock() { return *isUnlock_; }
    const LocalBindBoolValue& IsUnlock() const { return *isUnlock_; }
    LocalBindDoubleValue& UnlockCost() { return *unlockCost_; }
    const LocalBindDoubleValue& UnlockCost() const { return *unlockCost_; }

    // The player's level has reached the row's unlock level.
    bool ReachUnlockLevel() const;
    // Walking speed at this level, also the animator's "Speed".
    float GetSpeed() const;
    // Eggs carried per trip.
    int GetCapacity() const;
    // Price of going from lvl to lvl + 1 (single-precision power, widened).
    double GetCost(int lvl) const;
    double GetCost() const { return GetCost(level_); }

    bool CanLevelUp() const;
    // The advert offer: exactly when the coin upgrade is unaffordable below the maximum.
    bool CanLevelUpByAd() const;
    bool TryLevelUp();
    // Levels without paying, clamped at the maximum; ignored at the maximum.
    void LevelUp(int count);
    // Levels that five minutes of earnings would pay for, at least 1.
    int GetFreeUpgradeLevel() const;

    bool CanUnlockByCoin() const;
    bool TryUnlock();
    // Hires without paying; nothing when already hired.
    void DoUnlock();

    engine::Callback<WorkerData*> OnLevelUp;
    engine::Callback<WorkerData*> OnUnlock;

  private:
    const RefWorker* ref_;
    int level_ = 1;
    std::unique_ptr<LocalBindBoolValue> isUnlock_;
    std::unique_ptr<LocalBindDoubleValue> unlockCost_;
};

}  // namespace game
