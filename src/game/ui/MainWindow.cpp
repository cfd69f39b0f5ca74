/*
 * Keeps the farm overlay in step with the game's state. InitCtrl looks up the controls, fills the
 * three item lists and subscribes to observable values and events; the handlers then write each
 * change into texts, fills and active flags. Traffic through Send is bound apart from that, in
 * InitMsg and ClearMsg, while the value listeners last until OnDestroy. showChickenType_ and
 * showChickenEntity_ tie the hatch button's price, icon and model to the panel that slides over
 * the screen. Update draws a bonus at intervals, and ShowFly sends it along the path that OnOpen
 * recorded.
 */
#include "game/ui/MainWindow.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdManager.h"
#include "game/ads/DataUpload.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/core/TimerUpdate.h"
#include "game/core/ToolFormat.h"
#include "game/core/Util.h"
#include "game/economy/CoopData.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameMgr.h"
#include "game/economy/GuideData.h"
#include "game/economy/GuideMgr.h"
#include "game/economy/ResearchMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/effects/CameraMgr.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggEntity.h"
#include "game/farm/HatchData.h"
#include "game/farm/SceneMgr.h"
#include "game/farm/WorkerMgr.h"
#include "game/refdata/TaskEnums.h"
#include "game/ui/ChickenItem.h"
#include "game/ui/CoopItem.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/GuidePointer.h"
#include "game/ui/NewChickenWindow.h"
#include "game/ui/ResearchItem.h"
#include "game/ui/ShopWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/UiFormat.h"
#include "game/ui/WindowAvailability.h"
#include "game/ui/WorkerItem.h"

namespace game {

namespace {
constexpr const char* kItemPath = "UI";
constexpr float kTaskRefreshDelay = 0.1f;  // lets the task manager finish its own update first
// Seconds the merge pointer takes from one chicken to the other before the slide repeats.
constexpr float kMergeGuideTime = 1.5f;

// The result can be null, so both helpers below test it before use.
GuideData* Guide(GuideId id) {
    return GuideMgr::Instance().GetGuideData(id);
}
// Does nothing for a step without data; whether the step really begins is left to TryStartGuide.
void StartGuide(GuideId id) {
    if (GuideData* g = Guide(id)) g->TryStartGuide();
}
// True only when the step has data and TryCompleteGuide succeeds. OnBtnUpgrade uses the result to
// chain a further step; the other callers ignore it.
bool CompleteGuide(GuideId id) {
    GuideData* g = Guide(id);
    return g && g->TryCompleteGuide();
}
}  // namespace

// The order matters: controls are looked up first, then the items are built, and only then are
// listeners added, because handlers such as OnHighestTypeChange walk the item list and write to
// the controls.
void MainWindow::InitCtrl() {
    engine::GameObject* root = gameObject();
    using Util::GetChild;
    using Util::GetChildControl;
    // The paths must match the node names under the window's root, so a node renamed or moved
    // there needs the same change here.
    btnEgg_ = GetChildControl<engine::Button>(root, "Root/BG/Buttons/BtnEgg");
    tranModel_ = GetChild(root, "Root/BG/Buttons/BtnEgg/iconBg/model");
    imgChickenIcon_ = GetChildControl<engine::Image>(root, "Root/BG/Buttons/BtnEgg/iconBg/icon");
    txtChickenType_ = GetChildControl<engine::Text>(root, "Root/BG/Buttons/BtnEgg/iconBg/type");
    txtChickenCost_ = GetChildControl<engine::Text>(root, "Root/BG/Buttons/BtnEgg/txtCount");
    goHatchTip_ = GetChild(root, "Root/BG/Buttons/BtnEgg/tip");
    goChickenCostIcon_ = GetChild(root, "Root/BG/Buttons/BtnEgg/coin");
    goHatchBtnGuide_ = GetChild(root, "Root/BG/Buttons/BtnEgg/Guide");
    btnUpgrade_ = GetChildControl<engine::Button>(root, "Root/BG/Buttons/BtnUpgrade");
    goUpgradeGuide_ = GetChild(root, "Root/BG/Buttons/BtnUpgrade/Guide");
    btnTask_ = GetChildControl<engine::Button>(root, "Root/BG/Buttons/BtnTask");
    goTaskTip_ = GetChild(root, "Root/BG/Buttons/BtnTask/tip");
    txtTaskCount_ = GetChildControl<engine::Text>(root, "Root/BG/Buttons/BtnTask/tip/Text");
    btnSpin_ = GetChildControl<engine::Button>(root, "Root/Top/BtnSpin");
    btnShop_ = GetChildControl<engine::Button>(root, "Root/Top/BtnShop");
    txtChickenCapacity_ = GetChildControl<engine::Text>(root, "Root/Top/ChickenCapacity/Text");
    imgNewChickenFill_ = GetChildControl<engine::Image>(root, "Root/Top/FillChicken/FillBg/Fill");
    txtNewChickenPercent_ = GetChildControl<engine::Text>(root, "Root/Top/FillChicken/FillBg/Text");
    txtHighestType_ = GetChildControl<engine::Text>(root, "Root/Top/FillChicken/FillBg/Text (1)");
    txtNextType_ = GetChildControl<engine::Text>(root, "Root/Top/FillChicken/FillBg/Text (2)");
    goAutoCollectBoost_ = GetChild(root, "Root/Top/LeftPanel/TimeProgress/AutoCollect");
    txtAutoCollectBoost_ =
        GetChildControl<engine::Text>(root, "Root/Top/LeftPanel/TimeProgress/AutoCollect/Text");
    goExpBoost_ = GetChild(root, "Root/Top/LeftPanel/TimeProgress/Boost");
    txtExpBoost_ =
        GetChildControl<engine::Text>(root, "Root/Top/LeftPanel/TimeProgress/Boost/Text");
    tranDown_ = GetChildControl<engine::RectTransform>(root, "Root/Down");
    togChicken_ = GetChildControl<engine::Toggle>(root, "Root/Down/pagination/Button");
    togCoop_ = GetChildControl<engine::Toggle>(root, "Root/Down/pagination/Button (1)");
    togWorker_ = GetChildControl<engine::Toggle>(root, "Root/Down/pagination/Button (2)");
    togResearch_ = GetChildControl<engine::Toggle>(root, "Root/Down/pagination/Button (3)");
    goBtnWorkGuide_ = GetChild(root, "Root/Down/pagination/Button (2)/Guide");
    btnClose_ = GetChildControl<engine::Button>(root, "Root/Down/close/btnClose");
    btnMask_ = GetChildControl<engine::Button>(root, "Root/Down/Mask");
    scrollRect_ = GetChildControl<engine::ScrollRect>(root, "Root/Down/Upgrades/Chicken");
    tranChickenRoot_ = GetChild(root, "Root/Down/Upgrades/Chicken/Viewport/Content");
    tranTop_ = GetChild(root, "Root/Down/Upgrades/Chicken/Viewport/top");
    btnLevelUpCount_ =
        GetChildControl<engine::Button>(root, "Root/Down/Upgrades/Chicken/btnLevelCount");
    txtLevelUpCount_ =
        GetChildControl<engine::Text>(root, "Root/Down/Upgrades/Chicken/btnLevelCount/txt");
    coopItem_ = GetChildControl<CoopItem>(root, "Root/Down/Upgrades/Coop");
    tranWorkerRoot_ = GetChild(root, "Root/Down/Upgrades/Worker/Viewport/Content");
    tranResearchRoot_ = GetChild(root, "Root/Down/Upgrades/Research/Viewport/Content");
    rectTranSlideGuide_ = GetChildControl<engine::RectTransform>(root, "Root/Guide");
    goSlideGuide_ = GetChild(root, "Root/controlGuide");
    tranFlyPos_ = GetChild(root, "Root/FlyPos");
    btnFly_ = GetChildControl<engine::Button>(root, "Root/BtnFly");
    goAutoCollect_ = GetChild(root, "Root/BtnFly/fly/Bonus_1");
    goDoubleExp_ = GetChild(root, "Root/BtnFly/fly/Bonus_2");
    goCoin_ = GetChild(root, "Root/BtnFly/fly/Bonus_3");
    // Parent of the four pages. ShowPage picks among its children by name.
    goUpgrades_ = GetChild(root, "Root/Down/Upgrades");

    ChickenMgr& chickens = ChickenMgr::Instance();
    if (CoopItem* coop = coopItem_.Get()) coop->Init(CoopMgr::Instance().CurCoopData());
    // The pages start hidden, so that ShowPage decides which one is seen once a tab is chosen.
    if (engine::GameObject* pages = goUpgrades_.Get())
        for (engine::GameObject* page : pages->children()) page->SetActive(false);

    // Highest type at the top of the list.
    ObjectPool& pool = ObjectPool::Instance();
    // Types not reached yet get an item too; OnHighestTypeChange shows or hides the items by type
    // instead of creating them later.
    for (int type = ChickenMgr::MaxType; type >= 1; --type) {
        engine::GameObject* o = pool.Get(kItemPath, "ChickenItem", tranChickenRoot_.Get(), true);
        // Getting no object ends the loop, and the list keeps the items made so far.
        if (!o) break;
        ChickenItem* item = Util::AddMissingComponent<ChickenItem>(o);
        Util::Reset(o);
        item->Init(chickens.GetChickenData(type));
        chickenItemList_.push_back(item);
    }
    // Worker and research items follow the order of their managers' lists. They receive plain
    // pointers from data.get(), so ownership stays with the managers and the data must outlive the
    // items.
    for (const auto& data : WorkerMgr::Instance().WorkerDataList()) {
        engine::GameObject* o = pool.Get(kItemPath, "WorkerItem", tranWorkerRoot_.Get(), true);
        if (!o) break;
        WorkerItem* item = Util::AddMissingComponent<WorkerItem>(o);
        Util::Reset(o);
        item->Init(data.get());
        workerItemList_.push_back(item);
    }
    for (const auto& data : ResearchMgr::Instance().UpgradeList()) {
        engine::GameObject* o = pool.Get(kItemPath, "ResearchItem", tranResearchRoot_.Get(), true);
        if (!o) break;
        ResearchItem* item = Util::AddMissingComponent<ResearchItem>(o);
        Util::Reset(o);
        item->Init(data.get());
        researchItemList_.push_back(item);
    }

    // Stays inactive until ShowDown(true) switches it on and slides it in.
    if (tranDown_) tranDown_->gameObject()->SetActive(false);
    Util::SetActive(goSlideGuide_.Get(), false);

    // Connects a button's click to a member function and skips a reference that is empty.
    auto click = [this](const engine::Ref<engine::Button>& b, void (MainWindow::*m)()) {
        if (engine::Button* button = b.Get()) button->onClick.Add(this, m);
    };
    click(btnEgg_, &MainWindow::OnBtnEgg);
    click(btnShop_, &MainWindow::OnBtnMultiple);
    click(btnSpin_, &MainWindow::OnBtnSpin);
    click(btnTask_, &MainWindow::OnBtnTask);
    click(btnUpgrade_, &MainWindow::OnBtnUpgrade);
    click(btnClose_, &MainWindow::OnBtnClose);
    // The mask shares the close handler, so a tap on it closes the panel as well.
    click(btnMask_, &MainWindow::OnBtnClose);
    click(btnLevelUpCount_, &MainWindow::OnBtnLevelUpCount);
    click(btnFly_, &MainWindow::OnBtnFly);
    // Hidden until ShowFly starts a flight.
    if (btnFly_) btnFly_->gameObject()->SetActive(false);

    chickens.HighestType().AddListener(this, &MainWindow::OnHighestTypeChange, true);
    if (auto* scroll = scrollRect_.Get())
        scroll->onValueChanged.Add(this, &MainWindow::OnChickenScroll);
    if (rectTranSlideGuide_) rectTranSlideGuide_->gameObject()->SetActive(false);
    Util::SetActive(goHatchBtnGuide_.Get(), false);

    EggEntity::CollectEggCount().AddListener(this, &MainWindow::OnCollectEggCount, true);
    // Purchases of type 1 alone decide whether the upgrade button shows. OnDestroy must detach
    // from this same hatch data.
    if (HatchData* hatch = chickens.GetHatchData(1))
        hatch->TotalBuyCount().AddListener(this, &MainWindow::OnTotalBuyCount, true);
    // Add only covers later changes, so the handler is called by hand on the next line to fill the
    // label with the current setting.
    chickens.OnLevelUpCountChange.Add(this, &MainWindow::OnLevelUpCountChange);
    OnLevelUpCountChange(chickens.LevelUpCount());

    if (auto* t = togChicken_.Get()) t->onValueChanged.Add(this, &MainWindow::OnTogChicken);
    if (auto* t = togCoop_.Get()) t->onValueChanged.Add(this, &MainWindow::OnTogCoop);
    if (auto* t = togWorker_.Get()) t->onValueChanged.Add(this, &MainWindow::OnTogWorker);
    if (auto* t = togResearch_.Get()) t->onValueChanged.Add(this, &MainWindow::OnTogResearch);

    RewardMgr& rewards = RewardMgr::Instance();
    // As with the level-up count, the direct call after Add makes a boost that is already running
    // show at once.
    if (RewardData* r = rewards.GetRewardData(RewardType::AutoCollect)) {
        r->RewardValueChange.Add(this, &MainWindow::OnAutoCollectRewardChange);
        OnAutoCollectRewardChange(r->RewardValue());
    }
    if (RewardData* r = rewards.GetRewardData(RewardType::DoubleExp)) {
        r->RewardValueChange.Add(this, &MainWindow::OnDoubleExpRewardChange);
        OnDoubleExpRewardChange(r->RewardValue());
    }
    Util::SetActive(goUpgradeGuide_.Get(), false);
    Util::SetActive(goBtnWorkGuide_.Get(), false);
    // The coin handler colours the price of showChickenType_, which OnHighestTypeChange sets; that
    // listener was added earlier in this method.
    GameMgr::Instance().Coin().AddListener(this, &MainWindow::OnCoinChange, true);
}

// Undoes InitCtrl's subscriptions to the managers and the egg counter, which would otherwise keep
// a pointer to a destroyed window. A listener added to one of them in InitCtrl needs its match
// here, with the same handler.
void MainWindow::OnDestroy() {
    // Only reached when the World goes; the managers may be gone already.
    if (ChickenMgr* chickens = ChickenMgr::InstanceOrNull(); chickens && chickens->isInit()) {
        chickens->HighestType().RemoveListener(this, &MainWindow::OnHighestTypeChange);
        chickens->OnLevelUpCountChange.Remove(this, &MainWindow::OnLevelUpCountChange);
        if (HatchData* hatch = chickens->GetHatchData(1))
            hatch->TotalBuyCount().RemoveListener(this, &MainWindow::OnTotalBuyCount);
    }
    if (GameMgr* game = GameMgr::InstanceOrNull(); game && game->isInit())
        game->Coin().RemoveListener(this, &MainWindow::OnCoinChange);
    // The egg count is reached through a static function, so there is no manager instance to check
    // first.
    EggEntity::CollectEggCount().RemoveListener(this, &MainWindow::OnCollectEggCount);
    if (RewardMgr* rewards = RewardMgr::InstanceOrNull()) {
        if (RewardData* r = rewards->GetRewardData(RewardType::AutoCollect))
            r->RewardValueChange.Remove(this, &MainWindow::OnAutoCollectRewardChange);
        if (RewardData* r = rewards->GetRewardData(RewardType::DoubleExp))
            r->RewardValueChange.Remove(this, &MainWindow::OnDoubleExpRewardChange);
    }
}

// The task and chicken counts have no value listener in this class, only messages, so they are
// worked out afresh on opening in case a change came while no message was bound.
void MainWindow::OnPreOpen() {
    RefreshTaskCount();
    Util::SetActive(goHatchTip_.Get(), false);
    RefreshChickenCount();
}

// Each registration has its counterpart in ClearMsg with the same type and handler, so the two
// lists must be changed together.
void MainWindow::InitMsg() {
    Send::RegisterMsg(SendType::TaskStateChange, this, &MainWindow::OnTaskStateChange);
    Send::RegisterMsg(SendType::NestStateChange, this, &MainWindow::OnNestStateChange);
    Send::RegisterMsg(SendType::GuideStateChange, this, &MainWindow::OnGuideStateChange);
    Send::RegisterMsg(SendType::ChickenCountChange, this, &MainWindow::OnChickenCountChange);
    Send::RegisterMsg(SendType::Coop, this, &MainWindow::OnCoopLevelUp);
}

void MainWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::TaskStateChange, this, &MainWindow::OnTaskStateChange);
    Send::UnregisterMsg(SendType::NestStateChange, this, &MainWindow::OnNestStateChange);
    Send::UnregisterMsg(SendType::GuideStateChange, this, &MainWindow::OnGuideStateChange);
    Send::UnregisterMsg(SendType::ChickenCountChange, this, &MainWindow::OnChickenCountChange);
    Send::UnregisterMsg(SendType::Coop, this, &MainWindow::OnCoopLevelUp);
}

// Records the flight path afresh from the children of FlyPos, in child order, then opens the
// items. ShowFly starts no flight while the path is empty.
void MainWindow::OnOpen() {
    flyPath_.clear();
    if (engine::GameObject* path = tranFlyPos_.Get()) {
        for (engine::GameObject* point : path->children()) {
            // The rect is synced before its world position is read on the next line.
            if (auto* rect = point->GetComponent<engine::RectTransform>()) rect->SyncChain();
            flyPath_.push_back(point->transform().position());
        }
    }
    for (ChickenItem* item : chickenItemList_) item->Open();
    for (WorkerItem* item : workerItemList_) item->Open();
    for (ResearchItem* item : researchItemList_) item->Open();
    if (CoopItem* coop = coopItem_.Get()) coop->Open();
}

// Passes the close on to the items, but leaves InitCtrl's listeners in place; those go in
// OnDestroy.
void MainWindow::OnClose() {
    BaseWindow::OnClose();
    for (ChickenItem* item : chickenItemList_) item->Close();
    for (WorkerItem* item : workerItemList_) item->Close();
    for (ResearchItem* item : researchItemList_) item->Close();
    if (CoopItem* coop = coopItem_.Get()) coop->Close();
}

// --- refreshers ------------------------------------------------------------------------------

void MainWindow::RefreshChickenCount() {
    ChickenMgr& chickens = ChickenMgr::Instance();
    // Stays 0 when there is no current coop, so twelve chickens would then read "12/0".
    int capacity = 0;
    if (CoopData* coop = CoopMgr::Instance().CurCoopData()) capacity = coop->GetChickenCapacity();
    ui::SetText(txtChickenCapacity_.Get(),
                Utility::Text::Format("{0}/{1}", chickens.ChickenCount(), capacity));
    float p = chickens.GetNewChickenProgress();
    ui::SetFill(imgNewChickenFill_.Get(), p);
    // Truncates instead of rounding, so a progress of 0.999 reads 99% and 100% appears only when
    // the value gets there.
    ui::SetText(txtNewChickenPercent_.Get(),
                Utility::Text::Format("{0}%", static_cast<int>(std::trunc(p * 100.0f))));
}

void MainWindow::OnBtnMultiple() {
    WindowMgr::Instance().OpenWindow<ShopWindow>();
}

// The badge is hidden at zero; its text is written all the same and is correct when the badge
// returns.
void MainWindow::RefreshTaskCount() {
    int n = TaskMgr::Instance().GetCompleteCount();
    Util::SetActive(goTaskTip_.Get(), n > 0);
    ui::SetText(txtTaskCount_.Get(), std::to_string(n));
}

// Rewrites the price of the type on the hatch button, or clears the text if that type has no hatch
// data. The colour is redone last because it depends on the same cost.
void MainWindow::RefreshChickenCost() {
    HatchData* hatch = ChickenMgr::Instance().GetHatchData(showChickenType_);
    if (hatch)
        ui::SetPrice(txtChickenCost_.Get(), goChickenCostIcon_.Get(), hatch->GetCost(), false);
    else
        ui::SetText(txtChickenCost_.Get(), std::string());
    RefreshCostColor();
}

// Red means the price is above the coins held. An equal amount is enough: with 50 coins a price of
// 50 stays white and 51 turns red. Without hatch data the text is white.
void MainWindow::RefreshCostColor() {
    engine::Text* text = txtChickenCost_.Get();
    if (!text) return;
    HatchData* hatch = ChickenMgr::Instance().GetHatchData(showChickenType_);
    bool tooDear = hatch && hatch->GetCost() > GameMgr::Instance().Coin().Value();
    text->SetColor(tooDear ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1});
}

// Coins do not enter the price text, so only the colour is redone on what can be a frequent
// change.
void MainWindow::OnCoinChange(const double&) {
    RefreshCostColor();
}

// A count of 10 reads "x10", while kMaxLevelUp reads "Max" instead of its number.
void MainWindow::OnLevelUpCountChange(int count) {
    ui::SetText(txtLevelUpCount_.Get(),
                count == kMaxLevelUp ? std::string("Max") : Utility::Text::Format("x{0}", count));
}

// Shared by both boosts: the label shows while seconds remain and disappears at zero.
void MainWindow::ShowBoost(engine::GameObject* go, engine::Text* text, double seconds) {
    Util::SetActive(go, seconds > 0);
    ui::SetText(text, tool::FormatTimeTwo(seconds));
}

void MainWindow::OnAutoCollectRewardChange(double seconds) {
    ShowBoost(goAutoCollectBoost_.Get(), txtAutoCollectBoost_.Get(), seconds);
}

void MainWindow::OnDoubleExpRewardChange(double seconds) {
    ShowBoost(goExpBoost_.Get(), txtExpBoost_.Get(), seconds);
}

// Works in two parts. The type texts and the item list are updated on each call; the hatch button
// is rebuilt only if the base type differs from the one shown. With highest 4 and a larger
// MaxType, items 1 to 4 are visible and the next type reads 5.
void MainWindow::OnHighestTypeChange(const int& highest) {
    ui::SetText(txtHighestType_.Get(), std::to_string(highest));
    // Past the last type there is no next one to reach.
    ui::SetText(txtNextType_.Get(),
                highest >= ChickenMgr::MaxType ? "MAX" : std::to_string(highest + 1));
    for (ChickenItem* item : chickenItemList_)
        item->gameObject()->SetActive(item->Type() <= highest);
    // The hatch button offers the manager's BaseType, not the highest type. As long as that stays
    // the same, the return below spares the model from being loaded again.
    int type = ChickenMgr::Instance().BaseType();
    if (type == showChickenType_) return;
    showChickenType_ = type;
    ChickenMgr& chickens = ChickenMgr::Instance();
    // The old model is given to ClearModel before the reference is dropped, since this window has
    // no other link to it and could not clear it afterwards.
    if (ChickenEntity* old = showChickenEntity_.Get()) NewChickenWindow::ClearModel(old);
    showChickenEntity_.Reset();
    if (engine::GameObject* holder = tranModel_.Get()) {
        // If the holder is absent or no model loads, showChickenEntity_ stays empty, and that is
        // what the icon tests here and in ShowDown go by.
        if (ChickenEntity* model = NewChickenWindow::LoadModel(chickens.GetChickenData(type))) {
            model->gameObject()->SetParent(holder, false);
            Util::Reset(model->gameObject());
            showChickenEntity_.Reset(model);
        }
    }
    // The icon stands in while there is no model to show.
    if (imgChickenIcon_) imgChickenIcon_->gameObject()->SetActive(!showChickenEntity_);
    // The sprite is set even while a model hides the icon, because ShowDown tests the model again
    // and may bring the icon back.
    ui::SetSprite(imgChickenIcon_.Get(), ui::ChickenIconSprite(type));
    ui::SetText(txtChickenType_.Get(), std::to_string(type));
    RefreshChickenCost();
}

// Reveals the screen step by step as eggs are collected: the hatch button from 3 eggs, the task
// button from 20.
void MainWindow::OnCollectEggCount(const double& count) {
    if (btnEgg_) btnEgg_->gameObject()->SetActive(count >= 3);
    if (btnTask_) btnTask_->gameObject()->SetActive(count >= 20);
    // The count is a double, so it is compared within 0.1 instead of for equality. A count of 3
    // starts the guide; 2 or 4 does not, nor does any later count.
    if (std::fabs(count - 3) < 0.1) StartGuide(GuideId::HatchBtn);
}

// Hides the upgrade button until a chicken of type 1 has been bought.
void MainWindow::OnTotalBuyCount(const int& count) {
    if (btnUpgrade_) btnUpgrade_->gameObject()->SetActive(count > 0);
}

// The scroll position itself is not used; each item works out its own icon again.
void MainWindow::OnChickenScroll(engine::Vec2) {
    for (ChickenItem* item : chickenItemList_) item->RefreshIcon();
}

// --- messages --------------------------------------------------------------------------------

void MainWindow::OnTaskStateChange(const MsgPayload&) {
    // The timer can fire after this window is gone. The Ref then yields null and the refresh is
    // skipped, where a captured this would dangle.
    engine::Ref<MainWindow> self(this);
    TimerUpdate::Instance().AddTimer(kTaskRefreshDelay, [self] {
        if (MainWindow* w = self.Get()) w->RefreshTaskCount();
    });
}

void MainWindow::OnNestStateChange(const MsgPayload&) {
    Util::SetActive(goHatchTip_.Get(), false);
}

void MainWindow::OnChickenCountChange(const MsgPayload&) {
    RefreshChickenCount();
}

// The coop sets the capacity, the right-hand number of the chicken count, so a new level needs the
// same refresh as a new chicken.
void MainWindow::OnCoopLevelUp(const MsgPayload&) {
    RefreshChickenCount();
}

// Expects the GuideData as the first payload object. States other than Starting and Completed
// leave the pointers as they are.
void MainWindow::OnGuideStateChange(const MsgPayload& payload) {
    GuideData* guide = payload.GetObject<GuideData>(0);
    if (!guide) return;
    State state = guide->GuideState();
    if (state != State::Starting && state != State::Completed) return;
    // Runs only on the merge step's own news, because ShowMergeGuide kills and rebuilds its tween
    // on each call, and news of other steps would restart the slide.
    if (guide->Id() == GuideId::Merge) ShowMergeGuide(ShowsGuidePointer(GuideId::Merge));
    // Any step's news may hand the one pointer to another step, so every pointer is redone.
    Util::SetActive(goSlideGuide_.Get(), ShowsGuidePointer(GuideId::CollectEgg));
    Util::SetActive(goHatchBtnGuide_.Get(), ShowsGuidePointer(GuideId::HatchBtn));
    // Two steps share the pointer on the upgrade button, so it shows while either of them holds
    // it.
    Util::SetActive(goUpgradeGuide_.Get(), ShowsGuidePointer(GuideId::BtnUpgrade) ||
                                               ShowsGuidePointer(GuideId::BtnUpgrade2));
    Util::SetActive(goBtnWorkGuide_.Get(), ShowsGuidePointer(GuideId::BtnWorker));
}

// --- buttons ---------------------------------------------------------------------------------

void MainWindow::OnBtnEgg() {
    // Comes before the purchase, so the tap itself can complete the step even if the chicken
    // cannot be bought.
    CompleteGuide(GuideId::HatchBtn);
    ChickenMgr& chickens = ChickenMgr::Instance();
    // Copied because hatching could raise the highest type and so switch showChickenType_ through
    // its listener; the upload below must still name the type that was bought.
    int type = showChickenType_;
    HatchData* hatch = chickens.GetHatchData(type);
    // TryBuy is the gate: hatching, task progress and the upload follow only when it succeeds.
    if (!hatch || !hatch->TryBuy()) return;
    // The type is given only here and HatchChicken takes none, so the two calls must stay in this
    // order.
    chickens.ReadyHatchChicken(type);
    chickens.HatchChicken();
    // The coin listener redoes only the colour, so the price text needs its own refresh in case
    // the purchase changed the cost.
    RefreshChickenCost();
    TaskMgr::Instance().AddTaskProgress(TaskTarget::HatchChicken, 1);
    DataUpload::BuyChicken(type, 1);
    // Counts purchases of this type alone, so the guide is tried after the first one. The lambda
    // captures nothing and does not depend on the window still existing when it fires.
    if (hatch->TotalBuyCount().Value() == 1)
        TimerUpdate::Instance().AddTimer(0.5f, [] { StartGuide(GuideId::BtnUpgrade); });
}

// Opens the panel before touching the guides, so the tabs they point at are on screen. BtnWorker
// is tried whatever became of BtnUpgrade, whereas BtnUpgradeChicken follows only if BtnUpgrade2
// was completed by this tap.
void MainWindow::OnBtnUpgrade() {
    ShowDown(true);
    if (CameraMgr* cams = CameraMgr::InstanceOrNull()) cams->MoveCam(true);
    CompleteGuide(GuideId::BtnUpgrade);
    StartGuide(GuideId::BtnWorker);
    if (CompleteGuide(GuideId::BtnUpgrade2)) StartGuide(GuideId::BtnUpgradeChicken);
}

void MainWindow::OnBtnClose() {
    ShowDown(false);
    if (CameraMgr* cams = CameraMgr::InstanceOrNull()) cams->MoveCam(false);
}

// Opened by name and not by type as in OnBtnMultiple, so this file needs no header for that
// window, but the string has to follow its name.
void MainWindow::OnBtnTask() {
    WindowMgr::Instance().OpenWindow("TaskWindow");
}

void MainWindow::OnBtnSpin() {
    WindowMgr::Instance().OpenWindow("SpinWindow");
}

// Steps through 1, 10, Max and back to 1. The label is not written here; it follows through
// OnLevelUpCountChange. An unexpected count is logged and left unchanged.
void MainWindow::OnBtnLevelUpCount() {
    ChickenMgr& chickens = ChickenMgr::Instance();
    int count = chickens.LevelUpCount();
    switch (count) {
        case 1:
            chickens.ChangeLevelUpCount(10);
            break;
        case 10:
            chickens.ChangeLevelUpCount(kMaxLevelUp);
            break;
        case kMaxLevelUp:
            chickens.ChangeLevelUpCount(1);
            break;
        default:
            engine::Log::Error("MainWindow: unknown level-up count " + std::to_string(count));
            break;
    }
}

// Slides the panel between y = -height, a full screen below its place, and y = 0. It is activated
// first in both directions, so that the movement can be seen.
void MainWindow::ShowDown(bool show) {
    engine::RectTransform* down = tranDown_.Get();
    if (!down) return;
    down->gameObject()->SetActive(true);
    float height = static_cast<float>(world().screenHeight());
    if (engine::Canvas* canvas = down->canvas()) {
        // For example, a screen height of 1920 with a scale factor of 1.5 gives 1280 canvas units.
        // A factor of zero or less is ignored, which avoids dividing by it.
        float s = canvas->scaleFactor();
        if (s > 0) height /= s;  // anchored positions are in canvas units
    }
    engine::Vec2 pos = down->anchoredPosition();
    // Jumps to the starting end of the slide, even if an earlier slide was stopped halfway.
    down->SetAnchoredPosition({pos.x, show ? -height : 0.0f});
    // An earlier slide has to end first: a closing one left running would pull against the new one
    // and switch the reopened panel off when it finished.
    downTweener_.Kill(false);
    engine::Ref<engine::RectTransform> panel(down);
    downTweener_ = engine::TweenAnchorPosY(*down, show ? 0.0f : -height, kPanelTime);
    // Only closing deactivates the panel, and only after the slide, or it would vanish at once.
    // The Ref covers a panel destroyed in the meantime.
    if (!show)
        downTweener_.OnComplete([panel] {
            if (engine::RectTransform* p = panel.Get()) p->gameObject()->SetActive(false);
        });
    if (show) {
        // Opening leads to the chicken page. Switching the toggle on reaches OnTogChicken through
        // onValueChanged; if it is on already, the handler is called directly.
        if (engine::Toggle* t = togChicken_.Get()) {
            if (t->isOn())
                OnTogChicken(true);  // a toggle already on does not announce itself again
            else
                t->SetIsOn(true);
        }
    }
    // The hatch button's model gives way while the panel is open. On closing, the icon returns
    // only if there is no model.
    Util::SetActive(tranModel_.Get(), !show);
    if (imgChickenIcon_) imgChickenIcon_->gameObject()->SetActive(!show && !showChickenEntity_);
}

// Activates the child with exactly this name and hides its siblings. A name that matches no child
// leaves the panel without a page.
void MainWindow::ShowPage(const char* page) {
    engine::GameObject* pages = goUpgrades_.Get();
    if (!pages) return;
    for (engine::GameObject* p : pages->children()) p->SetActive(p->name() == page);
}

void MainWindow::OnTogChicken(bool on) {
    // The toggle also reports being switched off. That is ignored, since the tab switched on hides
    // the other pages through ShowPage.
    if (!on) return;
    ShowPage("Chicken");
    if (SceneMgr* scene = SceneMgr::InstanceOrNull()) scene->ShowChicken();
    // The page has just appeared without any scrolling, so the icons are refreshed by hand; the
    // argument is a dummy.
    OnChickenScroll({});
}

void MainWindow::OnTogCoop(bool on) {
    if (!on) return;
    ShowPage("Coop");
    if (SceneMgr* scene = SceneMgr::InstanceOrNull()) scene->ShowCoop();
}

void MainWindow::OnTogWorker(bool on) {
    if (!on) return;
    ShowPage("Worker");
    if (SceneMgr* scene = SceneMgr::InstanceOrNull()) scene->ShowWorker();
    // Finishes the step that OnBtnUpgrade started and moves on to the next one, whether or not the
    // first was still open.
    CompleteGuide(GuideId::BtnWorker);
    StartGuide(GuideId::BtnUnlockWorker);
}

void MainWindow::OnTogResearch(bool on) {
    if (!on) return;
    ShowPage("Research");
    if (SceneMgr* scene = SceneMgr::InstanceOrNull()) scene->ShowResearch();
}

// --- guides and the flying bonus ---------------------------------------------------------------

void MainWindow::ShowMergeGuide(bool show) {
    engine::RectTransform* pointer = rectTranSlideGuide_.Get();
    if (!pointer) return;
    pointer->gameObject()->SetActive(show);
    // Placed before the return below, so hiding the pointer stops its endless slide too.
    slideTweener_.Kill(false);
    if (!show) return;
    std::vector<ChickenEntity*> pair;
    ChickenMgr::Instance().GetChickenEntity(pair, 2, 1);
    UIRootTwoD* root = UIRootTwoD::Instance();
    engine::Canvas* canvas = root ? root->normalCanvas() : nullptr;
    engine::Camera* camera = nullptr;
    if (CameraMgr* cams = CameraMgr::InstanceOrNull()) camera = cams->GetCamera(EnumScene::Coop);
    // The slide needs exactly two chickens, a canvas and the coop camera. The pointer was already
    // activated above, so it is hidden again if one of these is lacking.
    if (pair.size() != 2 || !canvas || !canvas->rectTransform() || !camera) {
        pointer->gameObject()->SetActive(false);
        return;
    }
    // Both ends are converted from world to canvas positions once. The pointer goes on looping
    // between these points even if the chickens move, until the next call kills the tween.
    engine::RectTransform& canvasRect = *canvas->rectTransform();
    engine::Vec2 from =
        ui::WorldPositionToUiPosition(canvasRect, *camera, pair[0]->transform().position());
    engine::Vec2 to =
        ui::WorldPositionToUiPosition(canvasRect, *camera, pair[1]->transform().position());
    pointer->SetAnchoredPosition(from);
    slideTweener_ = engine::TweenAnchorPos(*pointer, to, kMergeGuideTime).SetLoops(-1);
}

// Once the interval has passed, draws a bonus type and tries to launch it. The timer returns to
// zero before the draw, so a launch that ShowFly declines waits a full interval for the next try.
void MainWindow::Update() {
    flyTimer_ += world().time().deltaTime();
    if (!(flyTimer_ > kFlyInterval)) return;
    flyTimer_ = 0;
    // Coin is a candidate from the start, so the list is never empty and the index drawn below has
    // an entry.
    std::vector<RewardType> candidates{RewardType::Coin};
    RewardMgr& rewards = RewardMgr::Instance();
    engine::Random& random = world().random();
    RewardData* autoCollect = rewards.GetRewardData(RewardType::AutoCollect);
    // Offered only while this boost is not running, and then in 80% of draws; DoubleExp enters in
    // 50%. With both free and uniform draws, coin comes up about 48% of the time, AutoCollect 33%
    // and DoubleExp 18%.
    if (autoCollect && !autoCollect->IsReward() && random.Range(0.0f, 1.0f) < 0.8f)
        candidates.push_back(RewardType::AutoCollect);
    RewardData* doubleExp = rewards.GetRewardData(RewardType::DoubleExp);
    if (doubleExp && !doubleExp->IsReward() && random.Range(0.0f, 1.0f) < 0.5f)
        candidates.push_back(RewardType::DoubleExp);
    flyRewardType_ =
        candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
    ShowFly();
}

void MainWindow::ShowFly() {
    // The bonus is tied to a rewarded advert, so without one ready this round is skipped.
    if (!ui::RewardAdReady()) return;
    engine::Button* fly = btnFly_.Get();
    if (!fly || flyPath_.empty()) return;
    engine::Transform& t = fly->transform();
    // Moved to the first point before it is activated, so it does not appear where the last flight
    // stopped.
    t.SetPosition(flyPath_.front());
    fly->gameObject()->SetActive(true);
    flyTweener_.Kill(false);
    engine::Ref<engine::Button> button(fly);
    // A bonus nobody taps hides itself when the flight ends.
    flyTweener_ = engine::TweenPath(t, flyPath_, kFlyDuration, 10)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([button] {
                          if (engine::Button* b = button.Get()) b->gameObject()->SetActive(false);
                      });
    // Shows the one picture that matches the drawn type and hides the other two.
    Util::SetActive(goAutoCollect_.Get(), flyRewardType_ == RewardType::AutoCollect);
    Util::SetActive(goDoubleExp_.Get(), flyRewardType_ == RewardType::DoubleExp);
    Util::SetActive(goCoin_.Get(), flyRewardType_ == RewardType::Coin);
    // Reported after the early returns, so only flights that really started are counted.
    DataUpload::DisplayRv("Fly" + std::string(ToString(flyRewardType_)));
}

// Hides the button and stops the flight before the window opens, so the same bonus cannot be
// tapped twice. flyRewardType_ keeps its value until Update draws again.
void MainWindow::OnBtnFly() {
    if (btnFly_) btnFly_->gameObject()->SetActive(false);
    flyTweener_.Kill(false);
    if (FlyRewardWindow* window = AvailableWindow<FlyRewardWindow>()) window->Open(flyRewardType_);
}

}  // namespace game
