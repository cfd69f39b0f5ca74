#pragma once

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

class Component;
class Layers;

// Reads one component's values from a template. Templates are untrusted: a missing or null key
// leaves the value as it was, quietly; a value of the wrong kind leaves it too and logs
// "<where>: "<key>" should be <what>; value kept". Each reader returns true when it stored.
class JsonValues {
  public:
    // `where` opens each log line, e.g. "Animator on hen".
    JsonValues(const nlohmann::json& values, std::string where);
    // Log lines name the component's type and its object: "SphereCollider on egg".
    JsonValues(const nlohmann::json& values, const Component& owner);
    // It keeps a reference to the values, so they must outlive it.
    JsonValues(nlohmann::json&& values, std::string where) = delete;
    JsonValues(nlohmann::json&& values, const Component& owner) = delete;

    // A finite number that fits a float.
    bool Float(std::string_view key, float& out) const;
    // A whole number that fits an int.
    bool Int(std::string_view key, int& out) const;
    bool Bool(std::string_view key, bool& out) const;
    bool String(std::string_view key, std::string& out) const;
    // [x, y] and [x, y, z], each part as Float takes it.
    bool Vector2(std::string_view key, Vec2& out) const;
    bool Vector3(std::string_view key, Vec3& out) const;
    // [r, g, b], [r, g, b, a] (alpha 1 when left out), or "#RRGGBB" / "#RRGGBBAA".
    bool Colour(std::string_view key, Color& out) const;
    // The index of a name in `names` (any letter case), or the index itself.
    bool Enum(std::string_view key, int& out, std::initializer_list<const char*> names) const;
    // A mask as a number, or a list of layer names (each defined if new).
    bool LayerMask(std::string_view key, int& out, Layers& layers) const;

    // The raw value for readers of their own shapes; null when missing or null.
    const nlohmann::json* Find(std::string_view key) const;
    // A fault the caller found itself: "<where>: <what>".
    void Warn(std::string_view what) const;
    const std::string& where() const { return where_; }

  private:
    // Logs the fault; always false, so a reader can end on it.
    bool Refuse(std::string_view key, std::string_view wanted) const;

    const nlohmann::json& values_;
    std::string where_;
};

// The conversions behind the readers, for values inside lists: a finite number that fits a
// float, and a list of exactly `count` of them. False (and `out` unchanged) otherwise.
bool JsonFloat(const nlohmann::json& j, float& out);
bool JsonFloats(const nlohmann::json& j, float* out, size_t count);

}  // namespace engine
