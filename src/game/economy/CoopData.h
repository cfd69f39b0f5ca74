#pragma once

#include <string>

#include "engine/Callback.h"
#include "game/refdata/RefCoop.h"

namespace game {

// The coop's level (1 to the row's MaxLevel), bought with diamonds, and the chicken and egg
// places it gives.
class CoopData {
  public:
    // "{0}" is the row's Index.
    static constexpr const char* LevelKey = "CoopData_Item{0}";

    // Reads the stored level (1 when there is none); a level above MaxLevel is cut to it and
    // stored so.
    explicit CoopData(const RefCoop& row);
    CoopData(const CoopData&) = delete;
    CoopData& operator=(const CoopData&) = delete;

    const RefCoop& RefData() const { return *refData_; }
    const std::string& key() const { return key_; }

    int Level() const { return level_; }
    // Stores at once.
    void SetLevel(int value);
    bool IsMaxLevel() const { return level_ >= refData_->MaxLevel; }

    // Diamonds for the next level: BaseCost + CostAdd * (lvl - 1).
    int GetCost() const { return GetCost(level_); }
    int GetCost(int lvl) const;
    int GetChickenCapacity() const;
    int GetChickenCapacityAdd() const;
    int GetEggCapacity() const;
    int GetEggCapacityAdd() const;

    bool CanLevelUpByDiamond() const;
    // The advert offer: exactly when the next level is not affordable.
    bool CanLevelUpByAd() const;
    // Pays the next level in diamonds; false (and nothing changed) when it cannot.
    bool TryLevelUp();
    // count levels, cut at MaxLevel; nothing at MaxLevel or for a count below 1.
    void LevelUp(int count);
    // How many levels five minutes of coin earnings would pay for, counted in diamonds as the
    // free upgrade does; at least 1.
    int GetFreeUpgradeLevel() const;

    engine::Callback<int> OnLevelUp;  // the new level

  private:
    const RefCoop* refData_;
    std::string key_;
    int level_ = 1;
};

}  // namespace game
