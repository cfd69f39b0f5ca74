/*
 * Shows one research record as a row with its level, total gain, price and an optional free
 * upgrade by advert. Init binds the controls and the record once; Open and Close bracket the time
 * the row is visible and hold the coin and advert listeners only for that span. RefreshData
 * rebuilds the display from the record, and upgrades go the other way, from the buttons into the
 * record. OnDestroy closes first and then drops the level listener, which lasts as long as the
 * row.
 */
#include "game/ui/ResearchItem.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdManager.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/economy/ResearchData.h"
#include "game/refdata/RefResearch.h"
#include "game/ui/UiFormat.h"

namespace game {

int ResearchItem::GainPercent(float gainPerLevel, int level) {
    float percent = gainPerLevel * static_cast<float>(level - 1) * 100.0f;
    // Halves go to the even neighbour.
    return static_cast<int>(std::nearbyint(percent));
}

void ResearchItem::Init(ResearchData* data) {
    data_ = data;
    engine::GameObject* root = gameObject();
    txtName_ = Util::GetChildControl<engine::Text>(root, "name");
    imgIcon_ = Util::GetChildControl<engine::Image>(root, "icon");
    txtLevel_ = Util::GetChildControl<engine::Text>(root, "txtLevel");
    txtAdd_ = Util::GetChildControl<engine::Text>(root, "txt");
    btnUpgrade_ = Util::GetChildControl<engine::Button>(root, "btnUpgrade");
    txtCost_ = Util::GetChildControl<engine::Text>(root, "btnUpgrade/txtCount");
    goCostIcon_ = Util::GetChild(root, "btnUpgrade/icon");
    goNone_ = Util::GetChild(root, "btnUpgrade/None");
    btnFreeLevelUp_ = Util::GetChildControl<engine::Button>(root, "btnAds");
    txtFreeLevelCount_ = Util::GetChildControl<engine::Text>(root, "btnAds/txtCount");
    if (auto* b = btnUpgrade_.Get()) b->onClick.Add(this, &ResearchItem::OnBtnUpgrade);
    if (auto* b = btnFreeLevelUp_.Get()) b->onClick.Add(this, &ResearchItem::OnFreeLevelUpBtn);
    // The buttons are already wired here, but their handlers, Open and RefreshData check for the
    // record, so the row stays inert.
    if (!data_) {
        engine::Log::Error("ResearchItem: no research record");
        return;
    }
    data_->OnLevelUp.Add(this, &ResearchItem::OnLevelUp);
    RefreshData();
    ui::SetText(txtName_.Get(), data_->RefData().Tittle);
    ui::SetSprite(imgIcon_.Get(), data_->RefData().Icon);
}

void ResearchItem::OnDestroy() {
    Close();
    if (data_) data_->OnLevelUp.Remove(this, &ResearchItem::OnLevelUp);
}

void ResearchItem::Open() {
    // Opening twice must not add the listeners twice, and a row without a record has nothing to
    // follow.
    if (opened_ || !data_) return;
    opened_ = true;
    GameMgr::Instance().Coin().AddListener(this, &ResearchItem::OnCoinChange, false);
    Send::RegisterMsg(SendType::RewardAdLoad, this, &ResearchItem::OnAdLoad);
    // Coins and advert readiness may have changed while the row was closed and not listening.
    RefreshData();
}

void ResearchItem::Close() {
    if (!opened_) return;
    opened_ = false;
    // Also reached from OnDestroy, when the managers may already be gone, so both are looked up in
    // the form that can return null instead of through Instance.
    if (GameMgr* game = GameMgr::InstanceOrNull(); game && game->isInit())
        game->Coin().RemoveListener(this, &ResearchItem::OnCoinChange);
    if (Send* bus = Send::InstanceOrNull())
        bus->BaseUnregisterMsg(SendType::RewardAdLoad,
                               engine::CallbackId::Of(this, &ResearchItem::OnAdLoad));
}

void ResearchItem::RefreshData() {
    if (!data_) return;
    const RefResearch& row = data_->RefData();
    int level = data_->Level();
    levelShown_.Show(txtLevel_.Get(), level,
                     [&] { return Utility::Text::Format("LV {0}", level); });
    int gain = GainPercent(row.GainPerLevel, level);
    addShown_.Show(txtAdd_.Get(), gain,
                   [&] { return Utility::Text::Format(row.Content.c_str(), gain); });
    bool max = level >= row.MaxLevel;
    // At the top level there is no next price, so GetCost isn't asked and 0 is passed along with
    // the max flag.
    ui::SetPrice(txtCost_.Get(), goCostIcon_.Get(), max ? 0.0 : data_->GetCost(level), max,
                 priceShown_);
    // The free button needs both an advert ready to play and the record's consent; its "LV+" text
    // is only written when it shows.
    bool showAd = ui::RewardAdReady() && data_->CanLevelUpByAd();
    if (btnFreeLevelUp_) btnFreeLevelUp_->gameObject()->SetActive(showAd);
    if (showAd)
        ui::SetText(txtFreeLevelCount_.Get(),
                    Utility::Text::Format("LV+{0}", data_->GetFreeUpgradeLevel()));
    bool ok = data_->CanLevelUpByCoin();
    Util::SetActive(goNone_.Get(), !ok);
    // At the top level a coin upgrade may be refused for reasons other than money, so the text
    // keeps its affordable colour.
    ui::SetPriceColor(txtCost_.Get(), ok || max);
}

void ResearchItem::OnBtnUpgrade() {
    if (data_) data_->TryLevelUp();
}

void ResearchItem::OnFreeLevelUpBtn() {
    // The row can be destroyed while the advert plays; the reference is checked before the reward
    // is given.
    engine::Ref<ResearchItem> self(this);
    AdManager::Instance().ShowRewardAD("FreeResearchLevelUp", [self] {
        if (ResearchItem* item = self.Get()) item->SuccessFreeLevelUp();
    });
}

void ResearchItem::SuccessFreeLevelUp() {
    // The number of free levels is read when the advert has finished, so it follows the record's
    // state at that moment.
    if (data_) data_->LevelUp(data_->GetFreeUpgradeLevel());
}

}  // namespace game
