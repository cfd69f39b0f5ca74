#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SpinInfo;

// One segment slot of the wheel: the slot object turned to its angle, with the prize's icon
// ("Image") and amount ("Text") on it.
class SpinView {
  public:
    explicit SpinView(engine::GameObject* slot);

    // Shows info on this slot, turned to angle degrees about z.
    void SetData(const SpinInfo* info, float angle);
    // Hides the slot.
    void Clear();

    engine::GameObject* go() const { return go_.Get(); }
    const SpinInfo* spinInfo() const { return spinInfo_; }
    float angle() const { return angle_; }

  private:
    engine::Ref<engine::GameObject> go_;
    engine::Ref<engine::Image> imgIcon_;
    engine::Ref<engine::Text> txtCount_;
    const SpinInfo* spinInfo_ = nullptr;
    float angle_ = 0;
};

// The lucky wheel: an advert turns it three times round onto a prize drawn beforehand, which
// the top bar then pays. Neither button reacts while the wheel turns.
class SpinWindow : public BaseWindowWrapper<SpinWindow> {
  public:
    static constexpr float kSpinTime = 3.0f;
    static constexpr float kWholeTurns = 1080;  // degrees: three turns before the stop

    // Slots laid out for the spin manager's prizes, one per prize in table order.
    void LayoutWheel();
    void OnBtnSpin();
    void OnBtnClose();
    // The advert was watched: draw the prize and turn the wheel onto it.
    void StartSpin();

    bool spinning() const { return tweener_.IsActive(); }
    // The prize index of the turn in progress (or of the last one).
    int spinIndex() const { return spinIndex_; }
    const std::vector<SpinView>& viewList() const { return viewList_; }
    engine::GameObject* wheel() const { return spinParent_.Get(); }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

  private:
    void OnSpinEnd(int index);

    engine::Ref<engine::Button> btnClose_, btnSpin_;
    engine::Ref<engine::GameObject> spinParent_;
    std::vector<SpinView> viewList_;
    engine::Tween tweener_;
    int spinIndex_ = 0;
};

}  // namespace game
