#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine::motion_json {

// Template readers: a missing key gives the fallback quietly, a value of the wrong kind gives
// the fallback and a log line naming the component ("where") and the key.
float ReadFloat(const nlohmann::json& values, std::string_view key, float fallback,
                std::string_view where);
int ReadInt(const nlohmann::json& values, std::string_view key, int fallback,
            std::string_view where);
bool ReadBool(const nlohmann::json& values, std::string_view key, bool fallback,
              std::string_view where);
std::string ReadString(const nlohmann::json& values, std::string_view key, std::string fallback,
                       std::string_view where);
// [r, g, b] or [r, g, b, a], each 0 to 1.
Color ReadColor(const nlohmann::json& values, std::string_view key, Color fallback,
                std::string_view where);

}  // namespace engine::motion_json
