#pragma once

#include <span>

#include "game/refdata/RewardType.h"

namespace game {

// What diamonds buy. Prices follow the diamonds an active player earns (about a thousand over
// the tasks of the first hours, some five per spin of the wheel): a boost or a bag of coins
// costs roughly what ten to twenty minutes of play bring in, a coop level 5 to 80.
enum class ShopOffer { AutoCollect, DoubleExp, Coins, GiftBox };

struct ShopOfferInfo {
    ShopOffer offer;
    int price;          // diamonds
    RewardType reward;  // what is granted (None for the gift box)
    double amount;      // seconds of the boost, or seconds of earnings for coins
};

class DiamondShop {
  public:
    static std::span<const ShopOfferInfo> Offers();
    static const ShopOfferInfo* Find(ShopOffer offer);

    // Whether a press would buy: enough diamonds, and room on the farm for a gift box.
    static bool CanBuy(ShopOffer offer);
    // Takes the price and grants the offer through the stored values (the diamonds, the boost
    // seconds, the coins a second later, or a gift box on the farm). False, with nothing
    // changed, when it cannot.
    static bool TryBuy(ShopOffer offer);
    // The chicken type a gift box bought now holds: five below the highest reached, at least 1.
    static int GiftType();
};

}  // namespace game
