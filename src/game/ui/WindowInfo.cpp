#include "game/ui/WindowInfo.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/UiJson.h"

namespace game {

namespace {
template <class E>
void ReadNamed(const nlohmann::json& values, const char* key, E& out,
               const engine::Component& owner) {
    auto it = values.find(key);
    if (it == values.end()) return;
    bool ok = false;
    if (it->is_string()) {
        ok = TryParse(it->get<std::string>(), out);
    } else if (it->is_number_integer()) {
        ok = TryParse(std::to_string(it->get<int>()), out);
    }
    if (!ok)
        engine::uijson::Warn(
            owner, std::string(key) + " is not a " + std::string(EnumTypeName(out)) + "; kept");
}

void ReadVec3(const nlohmann::json& values, const char* key, engine::Vec3& out,
              const engine::Component& owner) {
    auto it = values.find(key);
    if (it == values.end()) return;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        engine::uijson::Warn(owner, std::string(key) + " must be [x, y, z]; kept");
        return;
    }
    out = engine::Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}
}  // namespace

void WindowInfo::Load(const nlohmann::json& values) {
    ReadNamed(values, "windowType", windowType, *this);
    ReadNamed(values, "animType", animType, *this);
    ReadNamed(values, "closeAnimType", closeAnimType, *this);
    float time = animTime;
    engine::uijson::ReadFloat(values, "animTime", time, *this);
    if (time >= 0 && time < 60)
        animTime = time;
    else
        engine::uijson::Warn(*this, "animTime must be from 0 to 60 seconds; kept");
    engine::uijson::ReadBool(values, "closeOnEmpty", closeOnEmpty, *this);
    engine::uijson::ReadBool(values, "mask", mask, *this);
    ReadVec3(values, "defaultPos", defaultPos, *this);
    ReadVec3(values, "openPos", openPos, *this);
    engine::uijson::ReadInt(values, "group", group, *this);
    engine::uijson::ReadBool(values, "IsMainWindow", IsMainWindow, *this);
}

}  // namespace game
