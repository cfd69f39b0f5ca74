#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

class Component;
class GameObject;

// Readers for widget values in template assets. Each leaves `out` as it is when the key is
// missing, and logs a warning naming the component when the value has the wrong shape.
namespace uijson {

void ReadFloat(const nlohmann::json& values, const char* key, float& out, const Component& owner);
void ReadInt(const nlohmann::json& values, const char* key, int& out, const Component& owner);
void ReadBool(const nlohmann::json& values, const char* key, bool& out, const Component& owner);
void ReadString(const nlohmann::json& values, const char* key, std::string& out,
                const Component& owner);
void ReadVec2(const nlohmann::json& values, const char* key, Vec2& out, const Component& owner);
// [r, g, b], [r, g, b, a] in 0..1, or a hex string "#RRGGBB" / "RRGGBBAA".
void ReadColor(const nlohmann::json& values, const char* key, Color& out, const Component& owner);
// An enumeration by the index of its name in `names` (case-insensitive) or by its number.
void ReadEnum(const nlohmann::json& values, const char* key, int& out,
              std::initializer_list<const char*> names, const Component& owner);

void Warn(const Component& owner, std::string_view what);

}  // namespace uijson

}  // namespace engine
