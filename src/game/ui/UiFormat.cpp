#include "game/ui/UiFormat.h"

#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "game/core/ToolFormat.h"
#include "game/refdata/RefDataMgr.h"

namespace game::ui {

namespace {
// The suffixes, read once per World from the units table once it has loaded.
struct UnitCache {
    tool::UnitTable table;
    bool filled = false;
};

const tool::UnitTable& Units() {
    engine::World& world = engine::World::Current();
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
    if (image) image->SetSprite(std::string(sprite));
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
    text->SetColor(affordable ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0.3f, 0.3f, 1));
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
    return {size.x * (screen.x - w / 2) / w, size.y * (screen.y - h / 2) / h};
}

}  // namespace game::ui

namespace game::ui {

std::string ChickenIconSprite(int type) {
    std::string name = "icon_chicken_" + std::to_string(type);
    engine::World& world = engine::World::Current();
    if (!world.assets().Resolve("Atlas/UI/" + name, {".json", ".png"}).empty()) return name;
    return "icon_chicken";
}

}  // namespace game::ui
