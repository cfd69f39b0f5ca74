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

class ResearchData;

// One research line in the upgrade panel: its gain, the next level's price, a free level-up for
// an advert.
class ResearchItem : public engine::Component {
  public:
    void Init(ResearchData* data);
    void Open();
    void Close();
    void RefreshData();

    void OnBtnUpgrade();
    void OnFreeLevelUpBtn();
    void SuccessFreeLevelUp();

    // The gain in whole percent that the row's Content format shows at a level.
    static int GainPercent(float gainPerLevel, int level);

    ResearchData* data() const { return data_; }

  protected:
    void OnDestroy() override;

  private:
    void OnLevelUp(int) { RefreshData(); }
    void OnCoinChange(const double&) { RefreshData(); }
    void OnAdLoad(const MsgPayload&) { RefreshData(); }

    ResearchData* data_ = nullptr;
    bool opened_ = false;
    engine::Ref<engine::Text> txtName_, txtLevel_, txtAdd_, txtCost_, txtFreeLevelCount_;
    engine::Ref<engine::Image> imgIcon_;
    ui::ShownText levelShown_, addShown_, priceShown_;
    engine::Ref<engine::Button> btnUpgrade_, btnFreeLevelUp_;
    engine::Ref<engine::GameObject> goNone_, goCostIcon_;
};

}  // namespace game
