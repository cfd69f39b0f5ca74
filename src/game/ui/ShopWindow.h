#pragma once

#include <array>

#include "engine/Ref.h"
#include "game/farm/DiamondShop.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// Behind the shop button: the diamond offers, each row with what it gives (coins at the
// current earnings, a boost as its length) and its price, covered while it cannot be bought.
class ShopWindow : public BaseWindowWrapper<ShopWindow> {
  public:
    static constexpr size_t kRows = 4;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnBtnBuy(size_t row);
    void Refresh();

  private:
    struct Row {
        engine::Ref<engine::GameObject> root, none;
        engine::Ref<engine::Image> icon;
        engine::Ref<engine::Text> title, desc, price;
        engine::Ref<engine::Button> buy;
    };
    void OnDiamondChange(const int&) { Refresh(); }
    void OnCoinChange(const double&) { Refresh(); }

    std::array<Row, kRows> rows_;
    engine::Ref<engine::Button> btnClose_;
};

}  // namespace game
