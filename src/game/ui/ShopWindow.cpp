/*
 * Fills the shop's rows from DiamondShop's offers and passes purchases back to it. InitCtrl finds
 * the controls and writes what stays fixed: title, icon and price. Refresh rewrites what can
 * change, the description and the cover over the buy button. It runs when the listeners are
 * attached, after each change of diamonds or coins, and after a purchase attempt. Row i stands for
 * offer i throughout, so the order of the offers must not change while the window exists.
 */
#include "game/ui/ShopWindow.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/TextFormat.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/farm/ChickenMgr.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/UiFormat.h"

namespace game {

namespace {
struct OfferLook {
    const char* title;
    const char* icon;
};

// There is no default case, so a compiler can warn when a new offer has no look. The empty strings
// after the switch serve only a value outside the enum.
OfferLook Look(ShopOffer offer) {
    switch (offer) {
        case ShopOffer::AutoCollect:
            return {"Auto collect", "icon_auto_collect"};
        case ShopOffer::DoubleExp:
            return {"Double EXP", "icon_exp_x2"};
        case ShopOffer::Coins:
            return {"Coins", "icon_coins"};
        case ShopOffer::GiftBox:
            return {"Gift box", "icon_gift"};
    }
    return {"", ""};
}

// The meaning of amount depends on the offer: a length of time for the two boosts, the size of the
// reward for coins. The gift box ignores it and names the chicken type instead.
std::string Describe(const ShopOfferInfo& info) {
    switch (info.offer) {
        case ShopOffer::AutoCollect:
            return Utility::Text::Format("{0} of auto egg collection",
                                         ui::DurationString(info.amount));
        case ShopOffer::DoubleExp:
            return Utility::Text::Format("{0} of double experience",
                                         ui::DurationString(info.amount));
        case ShopOffer::Coins:
            return "+" + ui::RewardString(info.reward, info.amount);
        case ShopOffer::GiftBox:
            return Utility::Text::Format("A chicken of type {0}", DiamondShop::GiftType());
    }
    return {};
}
}  // namespace

void ShopWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    btnClose_ = Util::GetChildControl<engine::Button>(root, "Root/BG/btnClose");
    if (auto* b = btnClose_.Get()) b->onClick.Add(this, &ShopWindow::CloseWindow);
    auto offers = DiamondShop::Offers();
    for (size_t i = 0; i < kRows; ++i) {
        Row& row = rows_[i];
        std::string path = "Root/BG/Items/Item" + std::to_string(i);
        row.root = Util::GetChild(root, path);
        row.icon = Util::GetChildControl<engine::Image>(root, path + "/icon");
        row.title = Util::GetChildControl<engine::Text>(root, path + "/title");
        row.desc = Util::GetChildControl<engine::Text>(root, path + "/desc");
        row.price = Util::GetChildControl<engine::Text>(root, path + "/btnBuy/txtCount");
        row.none = Util::GetChild(root, path + "/btnBuy/None");
        row.buy = Util::GetChildControl<engine::Button>(root, path + "/btnBuy");
        // The row number is part of the callback's id, which tells the rows' handlers apart
        // although they share one owner.
        if (auto* b = row.buy.Get())
            b->onClick.Add(engine::CallbackId::Token(this, static_cast<unsigned>(i)),
                           [this, i] { OnBtnBuy(i); });
        // Rows beyond the last offer are hidden and left blank. With three offers, rows 0 to 2 are
        // filled and row 3 disappears.
        Util::SetActive(row.root.Get(), i < offers.size());
        if (i >= offers.size()) continue;
        OfferLook look = Look(offers[i].offer);
        ui::SetText(row.title.Get(), look.title);
        ui::SetSprite(row.icon.Get(), look.icon);
        ui::SetText(row.price.Get(), std::to_string(offers[i].price));
    }
}

void ShopWindow::InitMsg() {
    GameMgr::Instance().Diamond().AddListener(this, &ShopWindow::OnDiamondChange, false);
    GameMgr::Instance().Coin().AddListener(this, &ShopWindow::OnCoinChange, false);
    Refresh();
}

void ShopWindow::ClearMsg() {
    GameMgr::Instance().Diamond().RemoveListener(this, &ShopWindow::OnDiamondChange);
    GameMgr::Instance().Coin().RemoveListener(this, &ShopWindow::OnCoinChange);
}

// Coin descriptions depend on current earnings, so the text is made anew here and not once in
// InitCtrl.
void ShopWindow::Refresh() {
    auto offers = DiamondShop::Offers();
    for (size_t i = 0; i < kRows && i < offers.size(); ++i) {
        ui::SetText(rows_[i].desc.Get(), Describe(offers[i]));
        Util::SetActive(rows_[i].none.Get(), !DiamondShop::CanBuy(offers[i].offer));
    }
}

void ShopWindow::OnBtnBuy(size_t row) {
    auto offers = DiamondShop::Offers();
    if (row >= offers.size() || !hasOpen()) return;
    const ShopOfferInfo& info = offers[row];
    // The purchase is tried first, and the reason is worked out only after a refusal. Lack of
    // diamonds is tested before a full coop, so a player with both problems is told about the
    // diamonds. A refusal for another reason shows no notice.
    if (DiamondShop::TryBuy(info.offer)) {
        MsgTipWindow::Instance()->Open("Bought!");
    } else if (GameMgr::Instance().Diamond().Value() < info.price) {
        MsgTipWindow::Instance()->Open("Diamond is not enough!");
    } else if (info.offer == ShopOffer::GiftBox && ChickenMgr::Instance().IsChickenFull()) {
        MsgTipWindow::Instance()->Open("Chicken is full!\nPlease upgrade the coop.");
    }
    Refresh();
}

}  // namespace game
