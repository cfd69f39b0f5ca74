#pragma once

#include <string>

#include "engine/Callback.h"
#include "game/refdata/RefResearch.h"

namespace game {

// One research line: its stored level (1 to the row's MaxLevel), the price of the next level in
// coins and what it adds to its farm quantity.
class ResearchData {
  public:
    // "{0}" is the row's Index.
    static constexpr const char* LevelKey = "ResearchData_Item{0}";

    // Reads the stored level (1 when there is none); a level above MaxLevel is cut to it and
    // stored so.
    explicit ResearchData(const RefResearch& row);
    ResearchData(const ResearchData&) = delete;
    ResearchData& operator=(const ResearchData&) = delete;

    const RefResearch& RefData() const { return *refData_; }
    const std::string& key() const { return key_; }

    int Level() const { return level_; }
    // Stores at once, without clamping.
    void SetLevel(int value);

    // BaseCost * CostAdd^(lvl - 1) in double precision.
    double GetCost() const { return GetCost(level_); }
    double GetCost(int lvl) const;
    // GainPerLevel * (level - 1): level 1 adds nothing.
    float GetGainAdd() const;

    bool CanLevelUpByCoin() const;
    // The advert offer: exactly when the next level is not affordable.
    bool CanLevelUpByAd() const;
    // Pays the next level in coins; false (and nothing changed) when it cannot.
    bool TryLevelUp();
    // count levels, cut at MaxLevel; nothing at MaxLevel or for a count below 1.
    void LevelUp(int count);
    // How many successive levels five minutes of earnings pay for in total; at least 1.
    int GetFreeUpgradeLevel() const;

    engine::Callback<int> OnLevelUp;  // the new level

  private:
    const RefResearch* refData_;
    std::string key_;
    int level_ = 1;
};

}  // namespace game
