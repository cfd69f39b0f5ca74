#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CoopData;

// The coop page of the upgrade panel: the coop's level and places, a level bought with
// diamonds.
class CoopItem : public engine::Component {
  public:
    void Init(CoopData* data);
    void Open();
    void Close();
    void RefreshData();
    void RefreshBtn();
    void OnBtnUpgrade();

    CoopData* data() const { return data_; }

  protected:
    void OnDestroy() override;

  private:
    void OnLevelUp(int) { RefreshData(); }
    void OnDiamondChange(const int&) { RefreshBtn(); }

    CoopData* data_ = nullptr;
    bool opened_ = false;
    engine::Ref<engine::Text> txtLevel_, txtChickenAdd_, txtEggAdd_, txtCost_;
    engine::Ref<engine::Image> imgFill_;
    engine::Ref<engine::Button> btnUpgrade_;
    engine::Ref<engine::GameObject> goNone_, goCostIcon_;
};

}  // namespace game
