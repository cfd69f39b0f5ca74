/*
 * Keeps one worker's row on screen in step with its record. Init finds the controls and ties the
 * buttons, Open and Close start and stop listening to coins, player level and messages, and
 * RefreshData redraws the row from the record. Button handlers do not redraw; the row follows the
 * record's OnLevelUp and OnUnlock events. Init must come before Open, which does nothing without a
 * record. The record is not owned and must outlive the row, because OnDestroy removes listeners
 * from it.
 */
#include "game/ui/WorkerItem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdManager.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/farm/WorkerData.h"
#include "game/farm/WorkerMgr.h"
#include "game/refdata/RefWorker.h"
#include "game/ui/GuidePointer.h"
#include "game/ui/UiFormat.h"

namespace game {

void WorkerItem::Init(WorkerData* data) {
    workerData_ = data;
    engine::GameObject* root = gameObject();
    txtName_ = Util::GetChildControl<engine::Text>(root, "name");
    imgIcon_ = Util::GetChildControl<engine::Image>(root, "icon");
    txtLevel_ = Util::GetChildControl<engine::Text>(root, "txtLevel");
    txtAdd_ = Util::GetChildControl<engine::Text>(root, "txt");
    btnUpgrade_ = Util::GetChildControl<engine::Button>(root, "btnUpgrade");
    txtCost_ = Util::GetChildControl<engine::Text>(root, "btnUpgrade/txtCount");
    goCostIcon_ = Util::GetChild(root, "btnUpgrade/icon");
    goUnlockIcon_ = Util::GetChild(root, "unactive/btnUnlock/icon");
    goNone_ = Util::GetChild(root, "btnUpgrade/None");
    goLock_ = Util::GetChild(root, "unactive");
    btnUnlock_ = Util::GetChildControl<engine::Button>(root, "unactive/btnUnlock");
    txtUnlockCost_ = Util::GetChildControl<engine::Text>(root, "unactive/btnUnlock/txtCount");
    goUnlockNone_ = Util::GetChild(root, "unactive/btnUnlock/None");
    txtUnlockLevel_ = Util::GetChildControl<engine::Text>(root, "unactive/Image/txt");
    btnFreeLevelUp_ = Util::GetChildControl<engine::Button>(root, "btnAds");
    txtFreeLevelCount_ = Util::GetChildControl<engine::Text>(root, "btnAds/txtCount");
    goUnlockGuide_ = Util::GetChild(root, "unactive/btnUnlock/Guide");
    // The buttons are tied before the record is checked, so a row without a record can still be
    // pressed; that is why the handlers test workerData_ themselves.
    if (auto* b = btnUpgrade_.Get()) b->onClick.Add(this, &WorkerItem::OnBtnUpgrade);
    if (auto* b = btnUnlock_.Get()) b->onClick.Add(this, &WorkerItem::OnBtnUnlock);
    if (auto* b = btnFreeLevelUp_.Get()) b->onClick.Add(this, &WorkerItem::OnFreeLevelUpBtn);
    if (!workerData_) {
        engine::Log::Error("WorkerItem: no worker record");
        return;
    }
    // These two listeners last from Init to OnDestroy, whatever Open and Close do, so a closed row
    // still follows its record.
    workerData_->OnLevelUp.Add(this, &WorkerItem::OnRecordChange);
    workerData_->OnUnlock.Add(this, &WorkerItem::OnRecordChange);
    RefreshData();
    // Name and icon do not depend on the worker's level or lock, so they are set once here and
    // left out of RefreshData.
    const RefWorker& row = workerData_->RefData();
    ui::SetText(txtName_.Get(), row.Name);
    ui::SetSprite(imgIcon_.Get(), row.Icon);
    // The hire price is fixed once it is shown; the record keeps it stored.
    ui::SetPrice(txtUnlockCost_.Get(), goUnlockIcon_.Get(), workerData_->UnlockCost().Value(),
                 false);
    // The pointer starts hidden; only OnGuideChange turns it on, and that is registered in Open.
    Util::SetActive(goUnlockGuide_.Get(), false);
}

void WorkerItem::OnDestroy() {
    Close();
    if (workerData_) {
        workerData_->OnLevelUp.Remove(this, &WorkerItem::OnRecordChange);
        workerData_->OnUnlock.Remove(this, &WorkerItem::OnRecordChange);
    }
}

// opened_ keeps a second Open from registering everything twice, and tells Close whether there is
// anything to remove.
void WorkerItem::Open() {
    if (opened_ || !workerData_) return;
    opened_ = true;
    GameMgr& game = GameMgr::Instance();
    game.Coin().AddListener(this, &WorkerItem::OnCoinChange, false);
    game.Level().AddListener(this, &WorkerItem::OnLevelChange, false);
    Send::RegisterMsg(SendType::WorkerUnlock, this, &WorkerItem::OnMsg);
    Send::RegisterMsg(SendType::RewardAdLoad, this, &WorkerItem::OnMsg);
    Send::RegisterMsg(SendType::GuideStateChange, this, &WorkerItem::OnGuideChange);
    // Coin and level changes were not heard while the row was closed, so it catches up here.
    RefreshData();
}

void WorkerItem::Close() {
    if (!opened_) return;
    opened_ = false;
    // Close also runs from OnDestroy, when the game or the message bus may be gone already, so
    // both are asked for in the form that can give null.
    if (GameMgr* game = GameMgr::InstanceOrNull(); game && game->isInit()) {
        game->Coin().RemoveListener(this, &WorkerItem::OnCoinChange);
        game->Level().RemoveListener(this, &WorkerItem::OnLevelChange);
    }
    if (Send* bus = Send::InstanceOrNull()) {
        // One id serves both messages because both were registered with OnMsg; the guide message
        // has its own handler and so needs its own id.
        auto id = engine::CallbackId::Of(this, &WorkerItem::OnMsg);
        bus->BaseUnregisterMsg(SendType::WorkerUnlock, id);
        bus->BaseUnregisterMsg(SendType::RewardAdLoad, id);
        bus->BaseUnregisterMsg(SendType::GuideStateChange,
                               engine::CallbackId::Of(this, &WorkerItem::OnGuideChange));
    }
}

void WorkerItem::RefreshData() {
    if (!workerData_) return;
    WorkerData& data = *workerData_;
    const RefWorker& row = data.RefData();
    int level = data.Level();
    bool unlocked = data.IsUnlock().Value();
    // Show takes the values the text is made from beside the lambda that formats it; keep the two
    // in step when a text gains a value. Level 5 reads "LV 5".
    levelShown_.Show(txtLevel_.Get(), level,
                     [&] { return Utility::Text::Format("LV {0}", level); });
    float speed = data.GetSpeed();
    int capacity = data.GetCapacity();
    addShown_.Show(txtAdd_.Get(), speed, capacity, [&] {
        return Utility::Text::Format("{0}x speed +{1} capacity", speed, capacity);
    });
    // The flag turns true at the top level: with MaxLevel 30 it is false at 29 and true at 30.
    ui::SetPrice(txtCost_.Get(), goCostIcon_.Get(), data.GetCost(), level >= row.MaxLevel,
                 priceShown_);
    RefreshLockText();
    Util::SetActive(goLock_.Get(), !unlocked);
    // This button sits under the lock cover switched just above, so the level test alone is enough
    // here.
    if (btnUnlock_) btnUnlock_->gameObject()->SetActive(data.ReachUnlockLevel());
    // Both must hold: an advert is ready and the record allows the free step. The RewardAdLoad
    // message leads back here, so the button can appear while the row is open.
    bool showAd = ui::RewardAdReady() && data.CanLevelUpByAd();
    if (btnFreeLevelUp_) btnFreeLevelUp_->gameObject()->SetActive(showAd);
    if (showAd)
        ui::SetText(txtFreeLevelCount_.Get(),
                    Utility::Text::Format("LV+{0}", data.GetFreeUpgradeLevel()));
    if (btnUpgrade_) btnUpgrade_->gameObject()->SetActive(unlocked);
    bool canUp = data.CanLevelUp();
    Util::SetActive(goNone_.Get(), unlocked && !canUp);
    // At the top level the price is passed as affordable even when CanLevelUp is false.
    ui::SetPriceColor(txtCost_.Get(), canUp || level >= row.MaxLevel);
    // The hire price and its marker lie under the lock cover, so they need no refresh once the
    // worker is hired.
    if (!unlocked) {
        bool canUnlock = data.CanUnlockByCoin();
        Util::SetActive(goUnlockNone_.Get(), !canUnlock);
        ui::SetPriceColor(txtUnlockCost_.Get(), canUnlock);
    }
}

// Needs a record; RefreshData checks that before calling. The leading 1 or 0 keeps the two texts
// apart when their numbers agree: worker Id 3 in the way gives (1, 3), unlock level 3 gives (0,
// 3).
void WorkerItem::RefreshLockText() {
    const RefWorker& row = workerData_->RefData();
    // Hires go in order: once the level is reached, the one still in the way is named.
    const WorkerData* before = WorkerMgr::Instance().PreviousWorker(*workerData_);
    // Which of the two texts, and for whom: the names and levels come from the table.
    if (before && workerData_->ReachUnlockLevel() && !before->IsUnlock().Value())
        lockShown_.Show(txtUnlockLevel_.Get(), 1, before->RefData().Id, [&] {
            return Utility::Text::Format("Hire {0} first", before->RefData().Name);
        });
    else
        lockShown_.Show(txtUnlockLevel_.Get(), 0, row.UnlockLevel,
                        [&] { return Utility::Text::Format("Level {0} Unlock", row.UnlockLevel); });
}

void WorkerItem::OnBtnUpgrade() {
    if (workerData_) workerData_->TryLevelUp();
}

void WorkerItem::OnBtnUnlock() {
    if (!workerData_) return;
    workerData_->TryUnlock();
    // The unlock guide belongs to the worker with Id 0. OnGuideChange makes the same test, so the
    // two must change together.
    if (workerData_->RefData().Id == 0) {
        if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::BtnUnlockWorker))
            guide->TryCompleteGuide();
    }
}

void WorkerItem::OnFreeLevelUpBtn() {
    // The advert ends long after this method returns and the row may be destroyed meanwhile, so
    // the callback holds a Ref and tests it instead of using this.
    engine::Ref<WorkerItem> self(this);
    AdManager::Instance().ShowRewardAD("FreeWorkerLevelUp", [self] {
        if (WorkerItem* item = self.Get()) item->SuccessFreeLevelUp();
    });
}

// Uses LevelUp rather than TryLevelUp, with the number of levels read when the reward arrives, not
// when the button was pressed.
void WorkerItem::SuccessFreeLevelUp() {
    if (workerData_) workerData_->LevelUp(workerData_->GetFreeUpgradeLevel());
}

void WorkerItem::OnGuideChange(const MsgPayload& payload) {
    GuideData* guide = payload.GetObject<GuideData>(0);
    // The guide in the message is only checked for presence; whether the pointer shows is asked of
    // ShowsGuidePointer.
    if (!guide || !workerData_ || workerData_->RefData().Id != 0) return;
    Util::SetActive(goUnlockGuide_.Get(), ShowsGuidePointer(GuideId::BtnUnlockWorker));
}

}  // namespace game
