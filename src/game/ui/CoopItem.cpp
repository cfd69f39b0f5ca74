/*
 * Shows the coop record's level, capacities and price, and passes presses of the upgrade button to
 * it. Level-ups are heard from Init until destruction and redraw everything through RefreshData;
 * diamond changes are heard only between Open and Close and touch just the button through
 * RefreshBtn.
 */
#include "game/ui/CoopItem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/TextFormat.h"
#include "game/core/Util.h"
#include "game/economy/CoopData.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameMgr.h"
#include "game/refdata/RefCoop.h"
#include "game/ui/UiFormat.h"

namespace game {

// Must run before Open, which returns at once without a record. The button is bound either way, as
// its handler checks for null.
void CoopItem::Init(CoopData* data) {
    data_ = data;
    engine::GameObject* root = gameObject();
    txtLevel_ = Util::GetChildControl<engine::Text>(root, "BG/txtLevel");
    txtChickenAdd_ = Util::GetChildControl<engine::Text>(root, "BG/txtChickenCapacity");
    txtEggAdd_ = Util::GetChildControl<engine::Text>(root, "BG/txtEggCapacity");
    imgFill_ = Util::GetChildControl<engine::Image>(root, "BG/fillBg/fill");
    btnUpgrade_ = Util::GetChildControl<engine::Button>(root, "btnUpgrade");
    txtCost_ = Util::GetChildControl<engine::Text>(root, "btnUpgrade/txtCount");
    goCostIcon_ = Util::GetChild(root, "btnUpgrade/icon");
    goNone_ = Util::GetChild(root, "btnUpgrade/None");
    if (auto* b = btnUpgrade_.Get()) b->onClick.Add(this, &CoopItem::OnBtnUpgrade);
    if (!data_) {
        engine::Log::Error("CoopItem: no coop record");
        return;
    }
    data_->OnLevelUp.Add(this, &CoopItem::OnLevelUp);
    RefreshData();
}

// Close drops the diamond listener first; the level-up listener from Init is removed after it.
void CoopItem::OnDestroy() {
    Close();
    // The record goes with the coop manager, which a World being torn down may have freed.
    if (data_ && CoopMgr::InstanceOrNull()) data_->OnLevelUp.Remove(this, &CoopItem::OnLevelUp);
}

// The flag keeps repeated calls from adding the listener twice, and lets Close skip an item that
// was never opened.
void CoopItem::Open() {
    if (opened_ || !data_) return;
    opened_ = true;
    GameMgr::Instance().Diamond().AddListener(this, &CoopItem::OnDiamondChange, true);
}

void CoopItem::Close() {
    if (!opened_) return;
    opened_ = false;
    // Close is also reached from OnDestroy, so the game manager may be missing or not set up.
    if (GameMgr* game = GameMgr::InstanceOrNull(); game && game->isInit())
        game->Diamond().RemoveListener(this, &CoopItem::OnDiamondChange);
}

void CoopItem::RefreshData() {
    if (!data_) return;
    const RefCoop& row = data_->RefData();
    int level = data_->Level();
    ui::SetText(txtLevel_.Get(), Utility::Text::Format("Level {0}", level));
    // The whole capacity at this level, not the step to the next.
    ui::SetText(txtChickenAdd_.Get(),
                Utility::Text::Format("+{0} Chicken Capacity", data_->GetChickenCapacity()));
    ui::SetText(txtEggAdd_.Get(),
                Utility::Text::Format("+{0} Egg Capacity", data_->GetEggCapacity()));
    ui::SetPrice(txtCost_.Get(), goCostIcon_.Get(), static_cast<double>(data_->GetCost()),
                 level >= row.MaxLevel);
    // Level 5 of 20 fills a quarter of the bar. A maximum of 0 gives an empty bar instead of a
    // division by zero, and the clamp holds a level above the maximum at full.
    float fill =
        row.MaxLevel > 0 ? static_cast<float>(level) / static_cast<float>(row.MaxLevel) : 0;
    ui::SetFill(imgFill_.Get(), std::clamp(fill, 0.0f, 1.0f));
    RefreshBtn();
}

void CoopItem::RefreshBtn() {
    if (!data_) return;
    bool ok = data_->CanLevelUpByDiamond();
    Util::SetActive(goNone_.Get(), !ok);
    // At the maximum level the price keeps its affordable colour even though no upgrade can be
    // bought.
    ui::SetPriceColor(txtCost_.Get(), ok || data_->IsMaxLevel());
}

void CoopItem::OnBtnUpgrade() {
    if (data_) data_->TryLevelUp();
}

}  // namespace game
