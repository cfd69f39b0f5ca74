/*
 * Declares a window that holds references to its scene controls and mirrors the game's state in
 * them. Its overrides separate set-up, message binding, opening and closing, so each subscription
 * belongs to a matching pair of them. Public handlers answer taps, value changes and messages, and
 * mostly pass the work to the Refresh and Show methods, which redraw one part each. Other code can
 * read the drawn bonus, the shown type and the item lists through the accessors.
 */
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/MsgPayload.h"
#include "game/refdata/RewardType.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
// Only pointers, references and Ref members name these types here, so forward declarations are
// enough and the full headers stay in the source file.
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class ChickenEntity;
class ChickenItem;
class CoopItem;
class ResearchItem;
class WorkerItem;

// The farm screen's overlay: buy, upgrade and task buttons along the bottom; chicken count,
// progress to the next type, boost timers, spin and shop along the top; the upgrade panel that
// slides up with its four pages; the tutorial pointers of this screen; and the bonus that flies
// across every 45 seconds.
class MainWindow : public BaseWindowWrapper<MainWindow> {
  public:
    static constexpr float kFlyInterval = 45;  // seconds between flying bonuses
    // Shorter than kFlyInterval, so a flight is over before the next is due. A longer one would be
    // cut off and sent back to the start.
    static constexpr float kFlyDuration = 20;  // seconds of one flight
    static constexpr float kPanelTime = 0.3f;  // the upgrade panel's slide
    // This number itself is passed to ChickenMgr as the count; only the label replaces it with a
    // word.
    static constexpr int kMaxLevelUp = 10000;  // the "Max" level-up setting

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnOpen() override;
    void OnClose() override;

    void OnBtnEgg();
    void OnBtnUpgrade();
    void OnBtnClose();
    void OnBtnTask();
    void OnBtnSpin();
    // Opens the diamond shop.
    void OnBtnMultiple();
    void OnBtnLevelUpCount();
    void OnBtnFly();

    // Observable values hand their listeners a const reference, while the plain events below pass
    // by value, so the signatures must keep to that.
    void OnHighestTypeChange(const int& highest);
    void OnCoinChange(const double& coins);
    void OnLevelUpCountChange(int count);
    void OnAutoCollectRewardChange(double seconds);
    void OnDoubleExpRewardChange(double seconds);
    void OnTaskStateChange(const MsgPayload& payload);
    void OnNestStateChange(const MsgPayload& payload);
    void OnGuideStateChange(const MsgPayload& payload);
    void OnChickenCountChange(const MsgPayload& payload);
    void OnCoopLevelUp(const MsgPayload& payload);

    // The Refresh methods read the managers afresh instead of taking the new value, which lets
    // different messages share one of them.
    void RefreshTaskCount();
    void RefreshChickenCount();
    void RefreshChickenCost();
    void RefreshCostColor();
    void ShowDown(bool show);
    void ShowMergeGuide(bool show);
    void ShowFly();

    // The height the chicken items compare their models with.
    engine::GameObject* TranTop() const { return tranTop_.Get(); }
    // Is 0 until OnHighestTypeChange has first taken over a base type.
    int showChickenType() const { return showChickenType_; }
    RewardType flyRewardType() const { return flyRewardType_; }
    // Seconds since the last bonus was drawn, whether or not it was launched.
    float flyTimer() const { return flyTimer_; }
    const std::vector<ChickenItem*>& chickenItemList() const { return chickenItemList_; }
    const std::vector<WorkerItem*>& workerItemList() const { return workerItemList_; }
    const std::vector<ResearchItem*>& researchItemList() const { return researchItemList_; }
    CoopItem* coopItem() const { return coopItem_.Get(); }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void OnCollectEggCount(const double& count);
    void OnTotalBuyCount(const int& count);
    void OnChickenScroll(engine::Vec2);
    void OnTogChicken(bool on);
    void OnTogCoop(bool on);
    void OnTogWorker(bool on);
    void OnTogResearch(bool on);
    void ShowBoost(engine::GameObject* go, engine::Text* text, double seconds);
    void ShowPage(const char* page);

    engine::Ref<engine::Button> btnEgg_, btnUpgrade_, btnTask_, btnSpin_, btnShop_, btnClose_,
        btnMask_, btnLevelUpCount_, btnFly_;
    engine::Ref<engine::GameObject> goChickenCostIcon_;
    engine::Ref<engine::GameObject> tranModel_, goHatchTip_, goHatchBtnGuide_, goUpgradeGuide_,
        goTaskTip_, goAutoCollectBoost_, goExpBoost_, goBtnWorkGuide_, tranChickenRoot_, tranTop_,
        tranWorkerRoot_, tranResearchRoot_, goSlideGuide_, tranFlyPos_, goAutoCollect_,
        goDoubleExp_, goCoin_, goUpgrades_;
    engine::Ref<engine::Text> txtChickenCost_, txtTaskCount_, txtChickenCapacity_,
        txtNewChickenPercent_, txtHighestType_, txtNextType_, txtAutoCollectBoost_, txtExpBoost_,
        txtLevelUpCount_, txtChickenType_;
    engine::Ref<engine::Image> imgNewChickenFill_, imgChickenIcon_;
    engine::Ref<engine::RectTransform> tranDown_, rectTranSlideGuide_;
    engine::Ref<engine::Toggle> togChicken_, togCoop_, togWorker_, togResearch_;
    engine::Ref<engine::ScrollRect> scrollRect_;
    engine::Ref<CoopItem> coopItem_;

    // Filled once in InitCtrl, from MaxType down, so the first entry is the highest type and an
    // index is not a type. These are plain pointers, unlike the Ref members, so the items must
    // stay alive as long as the window uses them.
    std::vector<ChickenItem*> chickenItemList_;
    std::vector<WorkerItem*> workerItemList_;
    std::vector<ResearchItem*> researchItemList_;
    int showChickenType_ = 0;
    // Empty means that no model is shown and the icon takes its place.
    engine::Ref<ChickenEntity> showChickenEntity_;
    // World positions, rebuilt on each opening; the first is where a flight starts.
    std::vector<engine::Vec3> flyPath_;
    RewardType flyRewardType_ = RewardType::Coin;
    float flyTimer_ = 0;
    // One tween for each moving part, so a new movement can kill its predecessor without
    // disturbing the others.
    engine::Tween slideTweener_, downTweener_, flyTweener_;
};

}  // namespace game
