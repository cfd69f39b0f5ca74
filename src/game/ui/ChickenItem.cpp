/*
 * Binds one chicken record to its row of controls and turns presses into level-ups on that record.
 * Init finds the controls and listens to the record's level and the shared level-up count for the
 * component's whole life; Open adds the coin, advert and guide messages, and Close drops those
 * again. Level, coin, count and advert changes all end in RefreshUi, which works the figures out
 * afresh from the record, so the handlers need no state of their own. Init has to come before
 * Open, which does nothing without a record.
 */
#include "game/ui/ChickenItem.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdManager.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/farm/ChickenData.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/refdata/RefChicken.h"
#include "game/ui/GuidePointer.h"
#include "game/ui/MainWindow.h"
#include "game/ui/NewChickenWindow.h"
#include "game/ui/UiFormat.h"

namespace game {

// A row without a record reports 0.
int ChickenItem::Type() const {
    return chickenData_ ? chickenData_->Type() : 0;
}

// The controls are looked up by path under the item's root, so renaming a child in the asset
// breaks its binding here. Without a record the buttons are still bound, but their handlers check
// for null and do nothing.
void ChickenItem::Init(ChickenData* data) {
    chickenData_ = data;
    engine::GameObject* root = gameObject();
    modelRoot_ = Util::GetChild(root, "iconBg/model");
    txtLevel_ = Util::GetChildControl<engine::Text>(root, "txtLevel");
    imgFill_ = Util::GetChildControl<engine::Image>(root, "fillBg/fill");
    txtEggValue_ = Util::GetChildControl<engine::Text>(root, "txt");
    txtSpeed_ = Util::GetChildControl<engine::Text>(root, "txt2");
    btnUpgrade_ = Util::GetChildControl<engine::Button>(root, "btnUpgrade");
    txtCost_ = Util::GetChildControl<engine::Text>(root, "btnUpgrade/txtCount");
    goCostIcon_ = Util::GetChild(root, "btnUpgrade/icon");
    goNone_ = Util::GetChild(root, "btnUpgrade/None");
    txtTip_ = Util::GetChildControl<engine::Text>(root, "txtTip");
    txtTip2_ = Util::GetChildControl<engine::Text>(root, "txtTip2");
    btnFreeLevelUp_ = Util::GetChildControl<engine::Button>(root, "btnAds");
    txtFreeLevelCount_ = Util::GetChildControl<engine::Text>(root, "btnAds/txtCount");
    goGuide_ = Util::GetChild(root, "btnUpgrade/Guide");
    ui::SetText(txtTip2_.Get(), Utility::Text::Format("LV {0}", 0));
    // Cleared first so that a repeated Init does not list the same stars twice. Each slot's first
    // child is the part that lights up, while the slot itself is left alone; a slot without a
    // child is not counted.
    stars_.clear();
    if (engine::GameObject* starsRoot = Util::GetChild(root, "fillBg/stars"))
        for (engine::GameObject* slot : starsRoot->children())
            if (engine::GameObject* star = slot->GetChild(0)) stars_.emplace_back(star);
    if (auto* b = btnUpgrade_.Get()) b->onClick.Add(this, &ChickenItem::OnBtnUpgrade);
    if (auto* b = btnFreeLevelUp_.Get()) b->onClick.Add(this, &ChickenItem::OnFreeLevelUpBtn);
    Util::SetActive(goGuide_.Get(), false);
    if (!chickenData_) {
        engine::Log::Error("ChickenItem: no chicken record");
        return;
    }
    ui::SetSprite(Util::GetChildControl<engine::Image>(root, "iconBg/icon"),
                  ui::ChickenIconSprite(chickenData_->Type()));
    ui::SetText(Util::GetChildControl<engine::Text>(root, "iconBg/type"),
                std::to_string(chickenData_->Type()));
    chickenData_->Level().AddListener(this, &ChickenItem::OnLevelChange, false);
    if (engine::GameObject* holder = modelRoot_.Get()) {
        // The model may be missing. entity_ then stays empty, which is what the icon check below
        // relies on.
        if (ChickenEntity* model = NewChickenWindow::LoadModel(chickenData_)) {
            model->gameObject()->SetParent(holder, false);
            Util::Reset(model->gameObject());
            entity_ = model->gameObject();
        }
    }
    // The flat icon stands in only when there is no model.
    if (engine::GameObject* icon = Util::GetChild(root, "iconBg/icon")) icon->SetActive(!entity_);
    ChickenMgr::Instance().OnLevelUpCountChange.Add(this, &ChickenItem::OnCountChange);
    RefreshUi();
}

// Close comes first because it drops what Open added; the rest undoes the two subscriptions made
// in Init.
void ChickenItem::OnDestroy() {
    Close();
    // The records go with the chicken manager, which a World being torn down may have freed.
    ChickenMgr* chickens = ChickenMgr::InstanceOrNull();
    if (!chickens) return;
    chickens->OnLevelUpCountChange.Remove(this, &ChickenItem::OnCountChange);
    if (chickenData_) chickenData_->Level().RemoveListener(this, &ChickenItem::OnLevelChange);
}

// The opened_ check keeps a second Open from adding the listeners twice. Coin and advert changes
// are not heard while the item is closed, so the row is redrawn here to catch up.
void ChickenItem::Open() {
    if (opened_ || !chickenData_) return;
    opened_ = true;
    GameMgr::Instance().Coin().AddListener(this, &ChickenItem::OnCoinChange, false);
    Send::RegisterMsg(SendType::RewardAdLoad, this, &ChickenItem::OnAdLoad);
    Send::RegisterMsg(SendType::GuideStateChange, this, &ChickenItem::OnGuideChange);
    RefreshUi();
}

// Also runs from OnDestroy, when the managers may be gone already. Each is therefore fetched
// through InstanceOrNull, which must not be swapped for Instance here.
void ChickenItem::Close() {
    if (!opened_) return;
    opened_ = false;
    if (GameMgr* game = GameMgr::InstanceOrNull(); game && game->isInit())
        game->Coin().RemoveListener(this, &ChickenItem::OnCoinChange);
    if (Send* bus = Send::InstanceOrNull()) {
        bus->BaseUnregisterMsg(SendType::RewardAdLoad,
                               engine::CallbackId::Of(this, &ChickenItem::OnAdLoad));
        bus->BaseUnregisterMsg(SendType::GuideStateChange,
                               engine::CallbackId::Of(this, &ChickenItem::OnGuideChange));
    }
}

// Nothing is drawn until the record has its reference row, since the maximum level is read from
// it.
void ChickenItem::RefreshUi() {
    if (!chickenData_ || !chickenData_->HasRefData()) return;
    ChickenData& data = *chickenData_;
    int level = data.Level().Value();
    int maxLevel = data.RefData().MaxLevel;
    levelShown_.Show(txtLevel_.Get(), level,
                     [&] { return Utility::Text::Format("LV {0}", level); });
    // The bar shows progress within the current hundred levels, not towards the maximum: level 250
    // gives 50 / 100 = 0.5, and level 300 starts again at 0. The clamp keeps a negative level from
    // giving a negative fill.
    ui::SetFill(imgFill_.Get(), std::clamp(static_cast<float>(level % 100) / 100.0f, 0.0f, 1.0f));
    // The stars show progress towards the maximum level. With 5 stars and a maximum of 1000, level
    // 450 gives 0.45, which lights the stars at 0.2 and 0.4 but not the one at 0.6. A maximum of 0
    // gives ratio 0 and lights none, and with no stars the loop never divides by starCount.
    float ratio =
        maxLevel > 0
            ? std::clamp(static_cast<float>(level) / static_cast<float>(maxLevel), 0.0f, 1.0f)
            : 0.0f;
    float starCount = static_cast<float>(stars_.size());
    for (size_t i = 0; i < stars_.size(); ++i)
        Util::SetActive(stars_[i].Get(), ratio >= static_cast<float>(i + 1) / starCount);

    int count = ChickenMgr::Instance().LevelUpCount();
    int canLevelCount = 0;
    double cost = 0, targetCost = 0;
    // The count kMaxLevelUp doubles as the switch for buying as many levels as possible, so it is
    // passed both as a number and as a flag. The call fills in cost and targetCost; the price
    // below shows cost when the purchase is possible and targetCost when it is not.
    bool ok = data.CanLevelUpByCoin(count, count == kMaxLevelUp, canLevelCount, cost, targetCost);
    double eggValue = data.GetEggValue();
    eggValueShown_.Show(txtEggValue_.Get(), eggValue,
                        [&] { return ui::CoinString(eggValue) + "/egg"; });
    float layTime = data.GetLayEggTime();
    // The record holds the time per egg, but the row shows eggs per second: 2.5 becomes 0.40/s. A
    // time of 0 shows 0.00/s instead of dividing by zero.
    speedShown_.Show(txtSpeed_.Get(), layTime, [&] {
        return Utility::Text::Format("{0:F2}/s", layTime > 0 ? 1.0f / layTime : 0.0f);
    });
    ui::SetPrice(txtCost_.Get(), goCostIcon_.Get(), ok ? cost : targetCost, data.IsMaxLevel(),
                 priceShown_);
    bool autoLay = level < 0;
    ui::SetText(txtTip_.Get(), autoLay ? "Auto Lay Eggs" : "Auto egg laying...");
    if (txtTip2_) txtTip2_->gameObject()->SetActive(autoLay);
    Util::SetActive(goNone_.Get(), !ok);
    // A finished chicken is coloured like an affordable one, because at the maximum level a false
    // ok does not mean that coins are short.
    ui::SetPriceColor(txtCost_.Get(), ok || data.IsMaxLevel());
    // The button needs both an advert that is ready and a record that accepts the free levels. Its
    // text is written only when it shows.
    bool showAd = ui::RewardAdReady() && data.CanLevelUpByAd();
    if (btnFreeLevelUp_) btnFreeLevelUp_->gameObject()->SetActive(showAd);
    if (showAd)
        ui::SetText(txtFreeLevelCount_.Get(),
                    Utility::Text::Format("LV+{0}", data.GetFreeUpgradeLevel()));
}

void ChickenItem::OnBtnUpgrade() {
    if (!chickenData_) return;
    // The count is read at the press, so a change of the setting since Init is respected. Nothing
    // is redrawn here; the level and coin listeners do that.
    int count = ChickenMgr::Instance().LevelUpCount();
    chickenData_->TryLevelUp(count, count == kMaxLevelUp);
    if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::BtnUpgradeChicken))
        guide->TryCompleteGuide();
}

void ChickenItem::OnFreeLevelUpBtn() {
    // The advert ends long after this call, and the item may be destroyed by then. The callback
    // holds a Ref and checks it instead of keeping a bare this.
    engine::Ref<ChickenItem> self(this);
    AdManager::Instance().ShowRewardAD("FreeChickenLevelUp", [self] {
        if (ChickenItem* item = self.Get()) item->SuccessFreeLevelUp();
    });
}

// The number of free levels is asked for when the advert ends, not when the button was pressed.
void ChickenItem::SuccessFreeLevelUp() {
    if (chickenData_) chickenData_->LevelUp(chickenData_->GetFreeUpgradeLevel());
}

void ChickenItem::OnGuideChange(const MsgPayload& payload) {
    GuideData* guide = payload.GetObject<GuideData>(0);
    if (!guide || !chickenData_) return;
    ChickenMgr& chickens = ChickenMgr::Instance();
    // Only the row of the highest chicken type takes part in the tutorial; the other rows ignore
    // the message.
    if (Type() != chickens.HighestType().Value()) return;
    // Updated for a change in any step, since another step starting or completing can hide or
    // reveal this pointer.
    Util::SetActive(goGuide_.Get(), ShowsGuidePointer(GuideId::BtnUpgradeChicken));
    if (guide->Id() != GuideId::BtnUpgradeChicken || guide->GuideState() != State::Starting) return;
    // The shared count is set to one so that the price on the button is the one asked for below, a
    // single level without the maximum flag.
    chickens.ChangeLevelUpCount(1);
    int canLevelCount = 0;
    double cost = 0, price = 0;
    chickenData_->CanLevelUpByCoin(1, false, canLevelCount, cost, price);
    // The guided upgrade must always be affordable.
    auto& coin = GameMgr::Instance().Coin();
    // Coins are only ever raised: with a price of 50, a balance of 30 becomes 50 and a balance of
    // 80 stays.
    if (coin.Value() < price) coin.SetValue(price);
}

// Compares the height of the model's holder, not of the model, so the test still works while the
// model is switched off. If the main window, its top marker or the holder is missing, the model is
// hidden. Rows that are inactive themselves are left as they are.
void ChickenItem::RefreshIcon() {
    if (!gameObject()->activeInHierarchy()) return;
    engine::GameObject* top = nullptr;
    if (MainWindow* main = MainWindow::InstanceOrNull()) top = main->TranTop();
    engine::GameObject* model = modelRoot_.Get();
    bool below = model && top && model->transform().position().y < top->transform().position().y;
    EnableModel(below);
}

void ChickenItem::EnableModel(bool enable) {
    Util::SetActive(entity_.Get(), enable);
}

}  // namespace game
