/*
 * Turns game values into the texts, colours, sprite names and canvas positions that the interface
 * shows. Money text is made by CoinString, which formats with a suffix table kept per World;
 * prices, large diamond counts and coin rewards all go through it. The control setters accept
 * null, so callers can pass a control without checking it first.
 */
#include "game/ui/UiFormat.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "game/core/ObjectPool.h"
#include "game/core/TextFormat.h"
#include "game/core/ToolFormat.h"
#include "game/economy/GameMgr.h"
#include "game/refdata/RefDataMgr.h"
#include "game/ui/ShownText.h"

namespace game::ui {

namespace {
// The atlas pack of every interface sprite the game sets by name.
constexpr std::string_view kSpritePack = "UI";

// The suffixes, read once per World from the units table once it has loaded.
struct UnitCache {
    tool::UnitTable table;
    // Stays false while the table has no rows, so a call made before the units have loaded does
    // not fix an empty table for the rest of the World's life.
    bool filled = false;
};

const tool::UnitTable& Units() {
    engine::World& world = engine::World::Current();
    // Held as a service of the World, so a new World starts with its own unfilled cache and reads
    // its own units.
    UnitCache& cache = world.Service<UnitCache>();
    if (!cache.filled) {
        if (const RefDataMgr* refs = world.FindService<RefDataMgr>()) {
            for (const RefUnits& row : refs->Units().Rows()) cache.table.Set(row.UnitsID, row.Part);
            cache.filled = cache.table.RowCount() > 0;
        }
    }
    return cache.table;
}
}  // namespace

std::string CoinString(double coin) {
    return tool::GetCoinString(Units(), coin);
}

void SetText(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void SetFill(engine::Image* image, float amount) {
    if (image) image->SetFillAmount(amount);
}

void SetSprite(engine::Image* image, std::string_view sprite) {
    if (!image) return;
    std::string found = ObjectPool::GetSprite(std::string(kSpritePack), std::string(sprite));
    // Still assigned: a missing sprite clears the image rather than leave the last one up.
    if (found.empty())
        engine::Log::Error("setsprite is null " + std::string(kSpritePack) + "/" +
                           std::string(sprite));
    image->SetSprite(found);
}

namespace {
std::string PriceText(double cost, bool max, bool amount) {
    // max is tested first, so a maxed item reads "Max" whatever its cost. The callers set amount
    // only for a cost above zero, so zero and negative costs both read "FREE".
    return max ? std::string("Max") : amount ? CoinString(cost) : std::string("FREE");
}
}  // namespace

void SetPrice(engine::Text* text, engine::GameObject* icon, double cost, bool max) {
    bool amount = !max && cost > 0;
    if (icon) icon->SetActive(amount);
    SetText(text, PriceText(cost, max, amount));
}

void SetPrice(engine::Text* text, engine::GameObject* icon, double cost, bool max,
              ShownText& shown) {
    bool amount = !max && cost > 0;
    if (icon) icon->SetActive(amount);
    // The number and the state together tell whether the label changed. Cost is passed as 0 unless
    // it is displayed, so a cost that moves behind "Max" causes no new text, and the states 2 and
    // 0 keep "Max" and "FREE" apart although both pass 0. The text is built in a callback so that
    // unchanged prices need no formatting.
    shown.Show(text, amount ? cost : 0,
               max      ? 2
               : amount ? 1
                        : 0,
               [&] { return PriceText(cost, max, amount); });
}

std::string DiamondString(int diamonds) {
    // Five digits fill the counter's box; past that the suffix form keeps it short.
    if (diamonds < 100000) return std::to_string(diamonds);
    // 99999 is still written in full, while 100000 is the first count to take a suffix form.
    return CoinString(static_cast<double>(diamonds));
}

std::string RewardString(RewardType type, double amount) {
    switch (type) {
        case RewardType::Coin:
            // The amount is in seconds of income: at 50 coins per second, an amount of 60 shows as
            // 3000 coins in money form.
            return CoinString(GameMgr::Instance().GetEarnPerSec() * amount);
        case RewardType::AutoCollect:
        case RewardType::DoubleExp:
            return DurationString(amount);
        default:
            return Utility::Text::Format("{0}", amount);
    }
}

std::string DurationString(double seconds) {
    // Rounding comes before the split into minutes, so 59.6 becomes 60 and reads "1 min", not
    // "60s". Negative, infinite and NaN lengths become 0 and read "0s". There is no hour step:
    // 3600 reads "60 min".
    long total = std::isfinite(seconds) && seconds > 0 ? std::lround(seconds) : 0;
    long minutes = total / 60, rest = total % 60;
    if (minutes == 0) return Utility::Text::Format("{0}s", rest);
    if (rest == 0) return Utility::Text::Format("{0} min", minutes);
    return Utility::Text::Format("{0} min {1}s", minutes, rest);
}

}  // namespace game::ui

#include "game/ads/AdManager.h"

namespace game::ui {

bool RewardAdReady() {
    AdManager* ads = AdManager::InstanceOrNull();
    return ads && ads->IsRewardADReady();
}

void SetPriceColor(engine::Text* text, bool affordable) {
    if (!text) return;
    text->SetColor(affordable ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0.3f, 0.3f, 1});
}

}  // namespace game::ui

#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game::ui {

engine::Vec2 WorldPositionToUiPosition(engine::RectTransform& canvasRect,
                                       const engine::Camera& camera, const engine::Vec3& world) {
    engine::Vec3 screen = camera.WorldToScreenPoint(world);
    return WorldPositionToUiPosition(canvasRect, engine::Vec2(screen.x, screen.y));
}

engine::Vec2 WorldPositionToUiPosition(engine::RectTransform& canvasRect, engine::Vec2 screen) {
    engine::World& world = engine::World::Current();
    float w = static_cast<float>(world.screenWidth());
    float h = static_cast<float>(world.screenHeight());
    engine::Vec2 size = canvasRect.size();
    // Measures from the screen's centre and scales pixels to canvas units. On a screen 1000 pixels
    // wide with a canvas 500 wide, x = 750 gives 500 * (750 - 500) / 1000 = 125, and the centre
    // gives 0.
    return {size.x * (screen.x - w / 2) / w, size.y * (screen.y - h / 2) / h};
}

}  // namespace game::ui

namespace game::ui {

std::string ChickenIconSprite(int type) {
    std::string name = "icon_chicken_" + std::to_string(type);
    engine::World& world = engine::World::Current();
    // Either file type is enough to count as present. The bare name is returned without the
    // folder, since SetSprite takes a name within the "UI" pack.
    if (!world.assets().Resolve("Atlas/UI/" + name, {".json", ".png"}).empty()) return name;
    return "icon_chicken";
}

}  // namespace game::ui
