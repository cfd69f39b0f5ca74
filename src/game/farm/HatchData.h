#pragma once

#include <memory>

#include "game/core/MsgPayload.h"
#include "game/persistence/LocalBindValue.h"

namespace game {

// The purchase record of one chicken type: how many were bought, whether the buy button may
// offer it, and the price of the next one. The chicken manager makes one per type, in type
// order, at start-up.
//
//     if (HatchData* hatch = ChickenMgr::Instance().GetHatchData(type); hatch && hatch->TryBuy())
//         ChickenMgr::Instance().ReadyHatchChicken(type);
class HatchData {
  public:
    // Each purchase of a type makes the next one dearer by this factor. It is a float on
    // purpose: prices follow its single-precision value, 1.2000000476837158.
    static constexpr float kCostFactor = 1.2f;
    // Why a purchase is refused, in the order TryBuy checks.
    enum class Refusal { None, Locked, NoCash, Full };

    explicit HatchData(int type);
    ~HatchData();
    HatchData(const HatchData&) = delete;
    HatchData& operator=(const HatchData&) = delete;

    int Type() const { return type_; }
    LocalBindIntValue& BuyCount() { return *buyCount_; }
    const LocalBindIntValue& BuyCount() const { return *buyCount_; }
    LocalBindBoolValue& IsUnlock() { return *isUnlock_; }
    const LocalBindBoolValue& IsUnlock() const { return *isUnlock_; }
    // Purchases of every type together; one value shared by all records of the World.
    LocalBindIntValue& TotalBuyCount() { return totalBuyCount_; }
    const LocalBindIntValue& TotalBuyCount() const { return totalBuyCount_; }

    // The price in coins: the first type-1 chicken is free, otherwise the table's hatch cost
    // times the factor to the power of the purchases so far. A type without a table row has
    // no price: infinity, so it can never be bought.
    double GetCost() const;
    // Pays for one chicken: refused while locked, without the coins (checked first), or with
    // the farm full. A refusal changes nothing.
    bool TryBuy();
    // What TryBuy would refuse for now; None when it would buy.
    Refusal CheckBuy() const;
    // What the message window tells the player on a refusal; null for the silent one (locked).
    static const char* TipOf(Refusal refusal);

    // A new highest type unlocks every lower type.
    void OnHighestTypeChange(const MsgPayload& payload);

  private:
    int type_;
    std::unique_ptr<LocalBindIntValue> buyCount_;
    std::unique_ptr<LocalBindBoolValue> isUnlock_;
    LocalBindIntValue& totalBuyCount_;
};

}  // namespace game
