#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/core/MsgPayload.h"
#include "game/ui/ShownText.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class WorkerData;

// One worker in the upgrade panel: hired with coins once the player's level allows, then
// levelled for speed and load; a free level-up for an advert.
class WorkerItem : public engine::Component {
  public:
    void Init(WorkerData* data);
    void Open();
    void Close();
    void RefreshData();
    void RefreshLockText();

    void OnBtnUpgrade();
    void OnBtnUnlock();
    void OnFreeLevelUpBtn();
    void SuccessFreeLevelUp();
    void OnGuideChange(const MsgPayload& payload);

    WorkerData* workerData() const { return workerData_; }

  protected:
    void OnDestroy() override;

  private:
    void OnRecordChange(WorkerData*) { RefreshData(); }
    void OnCoinChange(const double&) { RefreshData(); }
    void OnLevelChange(const int&) { RefreshData(); }
    void OnMsg(const MsgPayload&) { RefreshData(); }

    WorkerData* workerData_ = nullptr;
    bool opened_ = false;
    engine::Ref<engine::Text> txtName_, txtLevel_, txtAdd_, txtCost_, txtUnlockCost_,
        txtUnlockLevel_, txtFreeLevelCount_;
    engine::Ref<engine::Image> imgIcon_;
    ui::ShownText levelShown_, addShown_, priceShown_, lockShown_;
    engine::Ref<engine::Button> btnUpgrade_, btnUnlock_, btnFreeLevelUp_;
    engine::Ref<engine::GameObject> goNone_, goLock_, goUnlockNone_, goUnlockGuide_, goCostIcon_,
        goUnlockIcon_;
};

}  // namespace game
