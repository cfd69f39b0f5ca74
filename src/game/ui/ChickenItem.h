#pragma once

#include <vector>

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

class ChickenData;

// One chicken type in the upgrade panel: level, egg value and laying speed, the price of the
// levels one press buys (one, ten or as many as the coins allow), a free level-up for an advert.
class ChickenItem : public engine::Component {
  public:
    static constexpr int kMaxLevelUp = 10000;  // the "Max" setting of the level-up count

    void Init(ChickenData* data);
    void Open();
    void Close();
    void RefreshUi();
    // Shows the type's model only while it is below the top of the list's viewport.
    void RefreshIcon();
    void EnableModel(bool enable);

    void OnBtnUpgrade();
    void OnFreeLevelUpBtn();
    void SuccessFreeLevelUp();
    void OnGuideChange(const MsgPayload& payload);

    int Type() const;
    ChickenData* chickenData() const { return chickenData_; }

  protected:
    void OnDestroy() override;

  private:
    void OnLevelChange(const int&) { RefreshUi(); }
    void OnCoinChange(const double&) { RefreshUi(); }
    void OnCountChange(int) { RefreshUi(); }
    void OnAdLoad(const MsgPayload&) { RefreshUi(); }

    ChickenData* chickenData_ = nullptr;
    bool opened_ = false;
    engine::Ref<engine::GameObject> modelRoot_, entity_;
    engine::Ref<engine::Text> txtLevel_, txtEggValue_, txtSpeed_, txtCost_, txtTip_, txtTip2_,
        txtFreeLevelCount_;
    engine::Ref<engine::Image> imgFill_;
    ui::ShownText levelShown_, eggValueShown_, speedShown_, priceShown_;
    std::vector<engine::Ref<engine::GameObject>> stars_;
    engine::Ref<engine::Button> btnUpgrade_, btnFreeLevelUp_;
    engine::Ref<engine::GameObject> goNone_, goGuide_, goCostIcon_;
};

}  // namespace game
