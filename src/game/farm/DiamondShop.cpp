/*
 * Sells a fixed table of offers for diamonds. CanBuy tests the price and, for a gift box, the room
 * on the farm; TryBuy repeats that test, grants the offer and takes the diamonds last. No state is
 * kept here: balances, boosts and boxes belong to the managers it calls.
 */
#include "game/farm/DiamondShop.h"

#include <algorithm>
#include <array>

#include "engine/Log.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/farm/ChickenMgr.h"

namespace game {

namespace {
constexpr std::array<ShopOfferInfo, 4> kOffers{{
    {ShopOffer::AutoCollect, 25, RewardType::AutoCollect, 600},
    {ShopOffer::DoubleExp, 25, RewardType::DoubleExp, 600},
    // Half an hour of earnings for 30: the offline window's diamond choice pays at most
    // 18 minutes of earnings for the same price.
    {ShopOffer::Coins, 30, RewardType::Coin, 1800},
    {ShopOffer::GiftBox, 15, RewardType::None, 0},
}};
}  // namespace

std::span<const ShopOfferInfo> DiamondShop::Offers() {
    return kOffers;
}

const ShopOfferInfo* DiamondShop::Find(ShopOffer offer) {
    for (const ShopOfferInfo& info : kOffers)
        if (info.offer == offer) return &info;
    return nullptr;
}

// Highest type 12 gives 7; highest type 3 gives -2, which the clamp lifts to 1.
int DiamondShop::GiftType() {
    return std::clamp(ChickenMgr::Instance().HighestType().Value() - 5, 1, ChickenMgr::MaxType);
}

bool DiamondShop::CanBuy(ShopOffer offer) {
    const ShopOfferInfo* info = Find(offer);
    if (!info || GameMgr::Instance().Diamond().Value() < info->price) return false;
    return offer != ShopOffer::GiftBox || !ChickenMgr::Instance().IsChickenFull();
}

bool DiamondShop::TryBuy(ShopOffer offer) {
    if (!CanBuy(offer)) return false;
    const ShopOfferInfo& info = *Find(offer);
    auto& diamonds = GameMgr::Instance().Diamond();
    if (offer == ShopOffer::GiftBox) {
        // The outcome is read from the gift list: if it did not grow, no box was placed and the
        // purchase stops before paying.
        size_t before = ChickenMgr::Instance().giftList().size();
        ChickenMgr::Instance().CreateFreeChickenBox();
        if (ChickenMgr::Instance().giftList().size() == before) {
            engine::Log::Warning("shop: the gift box could not be placed; nothing was taken");
            return false;
        }
    } else if (RewardData* reward = RewardMgr::Instance().GetRewardData(info.reward)) {
        reward->AddReward(info.amount);
    } else {
        return false;
    }
    // The price goes only after the grant, so the failing returns above cost the player nothing.
    diamonds.SetValue(diamonds.Value() - info.price);
    return true;
}

}  // namespace game
