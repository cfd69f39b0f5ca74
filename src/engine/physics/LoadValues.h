#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/Math.h"

namespace engine {

class Layers;

// Readers for component values in template assets. A missing key keeps the current value; a
// value of the wrong kind keeps it too and logs which component and key were wrong.
namespace load {

void Float(const nlohmann::json& values, std::string_view key, float& out,
           std::string_view component);
void Bool(const nlohmann::json& values, std::string_view key, bool& out,
          std::string_view component);
void Int(const nlohmann::json& values, std::string_view key, int& out, std::string_view component);
void Vector2(const nlohmann::json& values, std::string_view key, Vec2& out,
             std::string_view component);
void Vector3(const nlohmann::json& values, std::string_view key, Vec3& out,
             std::string_view component);
void Colour(const nlohmann::json& values, std::string_view key, Color& out,
            std::string_view component);
// A layer mask given as a number or as a list of layer names.
void LayerMask(const nlohmann::json& values, std::string_view key, int& out,
               std::string_view component, Layers& layers);

}  // namespace load
}  // namespace engine
