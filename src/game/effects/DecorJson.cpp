/*
 * Reads a three-number JSON array into a vector, writing the output only once the whole value has
 * passed its checks.
 */
#include "game/effects/DecorJson.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/UiJson.h"

namespace game::decor {

void ReadVec3(const nlohmann::json& values, const char* key, engine::Vec3& out,
              const engine::Component& owner) {
    auto it = values.find(key);
    if (it == values.end()) return;
    // Type and size are tested before the elements, since indexing a const JSON array out of range
    // is undefined.
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        engine::uijson::Warn(owner, std::string(key) + " must be [x, y, z]; kept");
        return;
    }
    out = engine::Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

}  // namespace game::decor
