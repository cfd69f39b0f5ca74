/*
 * Keeps the purchase record of one chicken type: how often it was bought and whether it is
 * unlocked, both stored under keys containing the type. CheckBuy decides whether a purchase may go
 * ahead, and TryBuy charges it or shows the reason as a tip. Unlocking arrives separately, through
 * the HighestTypeChange message.
 */
#include "game/farm/HatchData.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/RuleEvents.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/economy/GameMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/refdata/RefDataMgr.h"

namespace game {

namespace {
// The purchase counter of all types, made with the first record of the World.
struct HatchTotals {
    // One instance per World, which every HatchData refers to, so purchases of different types add
    // to the same number.
    LocalBindIntValue totalBuyCount{"TotalHatchBuyCount", 0};
};
}  // namespace

HatchData::HatchData(int type)
    : type_(type),
      buyCount_(std::make_unique<LocalBindIntValue>(
          Utility::Text::Format("HatchDataBuyCount_type{0}", type), 0)),
      isUnlock_(std::make_unique<LocalBindBoolValue>(
          Utility::Text::Format("HatchDataUnlock_type{0}", type), type == 1)),
      totalBuyCount_(engine::World::Current().Service<HatchTotals>().totalBuyCount) {
    Send::RegisterMsg(SendType::HighestTypeChange, this, &HatchData::OnHighestTypeChange);
}

// Undoes the constructor's registration so the bus does not call a dead object; the bus itself may
// be gone first.
HatchData::~HatchData() {
    if (Send* bus = Send::InstanceOrNull())
        bus->BaseUnregisterMsg(SendType::HighestTypeChange,
                               engine::CallbackId::Of(this, &HatchData::OnHighestTypeChange));
}

// The price grows by kCostFactor with every purchase: after 2 purchases it is HatchCost *
// kCostFactor^2. The first chicken of type 1 is free, and its second already costs HatchCost *
// kCostFactor. A missing row gives infinity, which CheckBuy turns into NoCash.
double HatchData::GetCost() const {
    const int bought = buyCount_->Value();
    if (type_ == 1 && bought == 0) return 0;
    const RefChicken* row = engine::World::Current().Service<RefDataMgr>().GetChicken(type_);
    if (!row) {
        engine::Log::Error("HatchData: no chicken row for type " + std::to_string(type_));
        return std::numeric_limits<double>::infinity();
    }
    return row->HatchCost * std::pow(static_cast<double>(kCostFactor), bought);
}

HatchData::Refusal HatchData::CheckBuy() const {
    if (!isUnlock_->Value()) return Refusal::Locked;
    // The missing cash is reported before a full coop.
    if (GameMgr::Instance().Coin().Value() < GetCost()) return Refusal::NoCash;
    if (ChickenMgr::Instance().IsChickenFull()) return Refusal::Full;
    return Refusal::None;
}

const char* HatchData::TipOf(Refusal refusal) {
    switch (refusal) {
        case Refusal::NoCash:
            return "Cash is not enough!";
        case Refusal::Full:
            return "Chicken is full!\nPlease upgrade the coop.";
        case Refusal::None:
        // A locked type has no tip, so TryBuy refuses it silently.
        case Refusal::Locked:
            break;
    }
    return nullptr;
}

// Takes the payment and counts the purchase; producing the chicken is left to the caller.
bool HatchData::TryBuy() {
    if (Refusal refusal = CheckBuy(); refusal != Refusal::None) {
        if (const char* tip = TipOf(refusal))
            engine::World::Current().Service<RuleEvents>().OnTip.Invoke(tip);
        return false;
    }
    auto& coin = GameMgr::Instance().Coin();
    // Charged before buyCount_ goes up, since GetCost depends on it and would otherwise return the
    // next, higher price.
    coin.SetValue(coin.Value() - GetCost());
    buyCount_->SetValue(buyCount_->Value() + 1);
    totalBuyCount_.SetValue(totalBuyCount_.Value() + 1);
    return true;
}

void HatchData::OnHighestTypeChange(const MsgPayload& payload) {
    const int highest = payload.GetInt(0, 0);
    // Strictly below the highest type: reaching 5 unlocks 1 to 4. Nothing here locks a type again,
    // and a payload without a number reads as 0 and unlocks nothing.
    if (!isUnlock_->Value() && type_ < highest) isUnlock_->SetValue(true);
}

}  // namespace game
