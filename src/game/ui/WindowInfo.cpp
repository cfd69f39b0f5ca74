/*
 * Reads a window's settings from its JSON values, warning and keeping the old value when an enum
 * or the animation time is not acceptable.
 */
#include "game/ui/WindowInfo.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/JsonValues.h"

namespace game {

namespace {
template <class E>
void ReadNamed(const engine::JsonValues& read, const char* key, E& out) {
    const nlohmann::json* it = read.Find(key);
    if (!it) return;
    bool ok = false;
    // Integers are turned into digits so that TryParse handles both spellings. A value of another
    // kind leaves ok false and warns, while a missing key has already returned silently.
    if (it->is_string()) {
        ok = TryParse(it->get<std::string>(), out);
    } else if (it->is_number_integer()) {
        ok = TryParse(std::to_string(it->get<int>()), out);
    }
    if (!ok)
        read.Warn("\"" + std::string(key) + "\" should be a " + std::string(EnumTypeName(out)) +
                  "; value kept");
}
}  // namespace

void WindowInfo::Load(const nlohmann::json& values) {
    engine::JsonValues read(values, *this);
    ReadNamed(read, "windowType", windowType);
    ReadNamed(read, "animType", animType);
    ReadNamed(read, "closeAnimType", closeAnimType);
    float time = animTime;
    read.Float("animTime", time);
    // The value was read into a copy, so a rejected time never reaches the field. 0 passes, 60
    // does not, and NaN fails both comparisons.
    if (time >= 0 && time < 60)
        animTime = time;
    else
        read.Warn("animTime must be from 0 to 60 seconds; kept");
    read.Bool("closeOnEmpty", closeOnEmpty);
    read.Bool("mask", mask);
    read.Vector3("defaultPos", defaultPos);
    read.Vector3("openPos", openPos);
    read.Int("group", group);
    read.Bool("IsMainWindow", IsMainWindow);
}

}  // namespace game
