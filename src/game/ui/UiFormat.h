#pragma once

#include <string>
#include <string_view>

#include "engine/Math.h"
#include "game/refdata/RewardType.h"

namespace engine {
class Text;
class Image;
class GameObject;
}  // namespace engine

namespace game::ui {

class ShownText;

// A money amount as every screen shows it: powers of 1000 with the suffixes of the units table.
std::string CoinString(double coin);

// Null-tolerant control setters: a control whose path was missing is simply skipped.
void SetText(engine::Text* text, std::string value);
void SetFill(engine::Image* image, float amount);
void SetSprite(engine::Image* image, std::string_view sprite);

// A price on a button, its currency icon beside it: "Max" at the top level and "FREE" for a
// price of nothing, both without the icon, since neither is an amount to pay.
void SetPrice(engine::Text* text, engine::GameObject* icon, double cost, bool max);
// The same for a price refreshed often: formatted again only when it changed.
void SetPrice(engine::Text* text, engine::GameObject* icon, double cost, bool max,
              ShownText& shown);

// A count of diamonds for the top bar: plain digits while they fit, the money form beyond.
std::string DiamondString(int diamonds);

// What a reward of this kind and amount pays, as its button shows it: coins at the current
// earnings (the amount counts seconds of them), a boost as its length, diamonds as a count.
std::string RewardString(RewardType type, double amount);

// A boost's length as a player reads it: "45s", "2 min", "1 min 30s".
std::string DurationString(double seconds);

}  // namespace game::ui

namespace game::ui {

// Whether a rewarded advert can be shown now (false while the advert controller is not up).
bool RewardAdReady();

// The price label of an upgrade button: white when the press would buy, red when it would not.
void SetPriceColor(engine::Text* text, bool affordable);

}  // namespace game::ui

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game::ui {

// A world position as a position on the canvas relative to its centre, seen by camera: for
// anchored positions of elements centred on a full-screen canvas.
engine::Vec2 WorldPositionToUiPosition(engine::RectTransform& canvasRect,
                                       const engine::Camera& camera, const engine::Vec3& world);
// The same from a screen position in pixels.
engine::Vec2 WorldPositionToUiPosition(engine::RectTransform& canvasRect, engine::Vec2 screen);

}  // namespace game::ui

namespace game::ui {

// The list and buy-button picture of a chicken type: "icon_chicken_<type>" when the atlas has
// one, else the generic "icon_chicken".
std::string ChickenIconSprite(int type);

}  // namespace game::ui
