#pragma once

#include <memory>
#include <string>

#include "game/persistence/LocalBindValue.h"
#include "game/refdata/RefChicken.h"

namespace game {

// How many levels one press of an upgrade button buys. Max means as many as the coins allow.
enum class EnumLevelUpCount { One = 1, Ten = 10, Max = 10000 };

// The persistent record of one chicken type, shared by every chicken of that type: its level
// and the values that follow from it. The chicken manager makes one per type at start-up.
//
//     ChickenData* data = ChickenMgr::Instance().GetChickenData(3);
//     data->TryLevelUp(ChickenMgr::Instance().LevelUpCount(), true);
class ChickenData {
  public:
    static constexpr int AutoLayLevel = 0;

    // Binds the level ("chicken _type{0}") and the unlock flag ("ChickenUnlock_Id{0}"); a stored
    // level above the table's maximum is clamped (and stored). A type without a table row is
    // logged and gets a neutral stand-in row, so nothing divides by zero.
    explicit ChickenData(int type);
    ChickenData(const ChickenData&) = delete;
    ChickenData& operator=(const ChickenData&) = delete;

    int Type() const { return type_; }
    const RefChicken& RefData() const { return *ref_; }
    bool HasRefData() const { return hasRow_; }
    LocalBindIntValue& Level() { return *level_; }
    const LocalBindIntValue& Level() const { return *level_; }
    LocalBindBoolValue& IsUnlock() { return *isUnlock_; }
    const LocalBindBoolValue& IsUnlock() const { return *isUnlock_; }

    // "Chicken01" .. "Chicken20": the pooled template of the type.
    const std::string& ObjectName() const { return objectName_; }
    bool IsMaxLevel() const;
    bool AutoLay() const { return level_->Value() >= AutoLayLevel; }

    // Cost of the next level, and of going from lvl to lvl + 1.
    double GetCost() const { return GetCost(level_->Value()); }
    double GetCost(int lvl) const;
    // Coins one egg of this type is worth now (with the egg-value research).
    double GetEggValue() const;
    // Seconds one chicken needs per egg, before the laying-rate research.
    float GetLayEggTime() const;
    // Coins per second of one chicken.
    double GetGainAdd() const;

    // With maxLevelUp: whether at least one level is affordable and how many in a row; without:
    // whether exactly the asked levels are. cost = price of the affordable levels, targetCost =
    // price of all levels asked for.
    bool CanLevelUpByCoin(int targetCount, bool maxLevelUp, int& canLevelCount, double& cost,
                          double& targetCost) const;
    bool CanLevelUpByCoin(int levelUpCount, int& canLevelCount, double& cost,
                          double& targetCost) const {
        return CanLevelUpByCoin(levelUpCount, levelUpCount == 10000, canLevelCount, cost,
                                targetCost);
    }
    // Not at the maximum and the coins are below the next level's cost.
    bool CanLevelUpByAd() const;
    // Pays and raises the level; false (nothing changed) when it cannot be paid.
    bool TryLevelUp(int count, bool maxLevelUp);
    bool TryLevelUp(int count) { return TryLevelUp(count, count == 10000); }
    // Raises the level without paying and sends ChickenUpgrade with this record.
    void LevelUp(int count);
    // Levels five minutes of earnings would buy; at least 1.
    int GetFreeUpgradeLevel() const;

  private:
    int type_;
    bool hasRow_ = false;
    const RefChicken* ref_ = nullptr;
    RefChicken standIn_;
    std::string objectName_;
    std::unique_ptr<LocalBindIntValue> level_;
    std::unique_ptr<LocalBindBoolValue> isUnlock_;
};

}  // namespace game
