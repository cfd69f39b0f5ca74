#include "game/farm/ChickenData.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/ads/DataUpload.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/core/ToolFormat.h"
#include "game/economy/GameMgr.h"
#include "game/economy/ResearchMgr.h"
#include "game/refdata/RefDataMgr.h"

namespace game {

ChickenData::ChickenData(int type) : type_(type) {
    ref_ = engine::World::Current().Service<RefDataMgr>().GetChicken(type);
    // Both numbers are divisors later on: MaxLevel in GetLayEggTime, LayEggTime by way of
    // GetGainAdd. A row with zero in either is treated like a missing one.
    hasRow_ = ref_ != nullptr && ref_->MaxLevel > 0 && ref_->LayEggTime > 0;
    if (!hasRow_) {
        engine::Log::Error(Utility::Text::Format(
            "ChickenData: no usable chicken row for type {0}; it stays at level 0", type));
        // A neutral row: one level, a slow egg of no worth, nothing to buy.
        standIn_.Type = type;
        standIn_.MaxLevel = 1;
        standIn_.LayEggTime = 10.f;
        standIn_.UpgradeCostAdd = 1.f;
        standIn_.BaseUpgradeCost = 1e300;
        // ref_ now points into this object, so a copy of the record would still refer to the row
        // of its source.
        ref_ = &standIn_;
    }
    objectName_ = Utility::Text::Format("Chicken{0:D2}", type_);
    level_ =
        std::make_unique<LocalBindIntValue>(Utility::Text::Format("chicken _type{0}", type_), 0);
    isUnlock_ = std::make_unique<LocalBindBoolValue>(
        Utility::Text::Format("ChickenUnlock_Id{0}", ref_->Type), false);
    if (level_->Value() > ref_->MaxLevel) level_->SetValue(ref_->MaxLevel);
    if (level_->Value() < 0) {
        engine::Log::Warning(
            Utility::Text::Format("ChickenData: stored level of type {0} below 0; set to 0", type));
        level_->SetValue(0);
    }
}

bool ChickenData::IsMaxLevel() const {
    return level_->Value() >= ref_->MaxLevel;
}

double ChickenData::GetCost(int lvl) const {
    return ref_->BaseUpgradeCost * tool::Pow(static_cast<double>(ref_->UpgradeCostAdd), lvl);
}

double ChickenData::GetEggValue() const {
    float g = 0;
    if (auto* research = ResearchMgr::InstanceOrNull())
        g = research->GetGainAdd(EnumResearchItem::EggValue);
    float factor = 1.f + g;
    return (ref_->BaseEggValue + ref_->EggValueAdd * level_->Value()) * static_cast<double>(factor);
}

// Falls from twice the table time at level 0 to the table time at the maximum. With LayEggTime 10
// and MaxLevel 50, level 25 gives 10 + 10 * (1 - 0.5) = 15 seconds.
float ChickenData::GetLayEggTime() const {
    float t = ref_->LayEggTime;
    float ratio = static_cast<float>(level_->Value()) / static_cast<float>(ref_->MaxLevel);
    return t + t * (1.f - ratio);
}

double ChickenData::GetGainAdd() const {
    return GetEggValue() / static_cast<double>(GetLayEggTime());
}

// With 35 coins and next costs of 10, 20 and 40, a request for 3 leaves canLevelCount 2, cost 30
// and targetCost 70: true with maxLevelUp, false without. The max mode stops at the first level it
// cannot pay, so targetCost then ends with that level.
bool ChickenData::CanLevelUpByCoin(int targetCount, bool maxLevelUp, int& canLevelCount,
                                   double& cost, double& targetCost) const {
    canLevelCount = 0;
    cost = 0;
    targetCost = 0;
    if (targetCount <= 0 || IsMaxLevel()) return false;
    const int level = level_->Value();
    const int maxLevel = ref_->MaxLevel;
    const int n = std::clamp(targetCount, 1, maxLevel - level);
    const double coins = GameMgr::Instance().Coin().Value();
    for (int i = 0; i < n; ++i) {
        if (level + i >= maxLevel) break;
        double c = GetCost(level + i);
        targetCost += c;
        if (coins >= cost + c) {
            canLevelCount += 1;
            cost += c;
        } else if (maxLevelUp) {
            return canLevelCount > 0;
        }
    }
    return maxLevelUp ? canLevelCount > 0 : canLevelCount == n;
}

bool ChickenData::CanLevelUpByAd() const {
    return !IsMaxLevel() && GameMgr::Instance().Coin().Value() < GetCost();
}

bool ChickenData::TryLevelUp(int count, bool maxLevelUp) {
    if (count <= 0 || IsMaxLevel()) return false;
    int canLevelCount = 0;
    double cost = 0, targetCost = 0;
    int n = std::clamp(count, 1, ref_->MaxLevel - level_->Value());
    if (!CanLevelUpByCoin(n, maxLevelUp, canLevelCount, cost, targetCost)) return false;
    // The coins go down before the level goes up, so receivers of ChickenUpgrade find the price
    // already paid.
    auto& coin = GameMgr::Instance().Coin();
    coin.SetValue(coin.Value() - cost);
    LevelUp(canLevelCount);
    return true;
}

void ChickenData::LevelUp(int count) {
    if (count <= 0 || IsMaxLevel()) return;
    const int level = level_->Value();
    count = std::clamp(count, 1, ref_->MaxLevel - level);
    if (level < AutoLayLevel && level + count >= AutoLayLevel) DataUpload::ChickenLevel50(type_);
    level_->SetValue(level + count);
    if (level_->Value() > ref_->MaxLevel) level_->SetValue(ref_->MaxLevel);
    Send::SendMsg(SendType::ChickenUpgrade, this);
}

// Earnings of 2 per second give a budget of 600; costs of 100, 200 and 400 sum to 100, 300 and
// 700, so the answer is 2. A type at its maximum still gets 1.
int ChickenData::GetFreeUpgradeLevel() const {
    const double budget = GameMgr::Instance().GetEarnPerSec() * 300.0;
    const int level = level_->Value();
    int i = 0;
    double sum = 0;
    while (level + i < ref_->MaxLevel) {
        sum += GetCost(level + i);
        if (sum > budget) break;
        i += 1;
    }
    return i <= 1 ? 1 : i;
}

}  // namespace game
