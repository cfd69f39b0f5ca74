/*
 * Reads typed values out of a JSON object into variables that already hold their defaults. Each
 * reader looks its key up with Find and returns silently if it is absent; a value of the wrong
 * type is logged through Bad and the variable stays as it was. Callers must therefore set the
 * default before the call, and get no result telling them which case occurred.
 */
#include "engine/physics/LoadValues.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Layers.h"
#include "engine/Log.h"

namespace engine::load {

namespace {

// Anything but an object counts as having no keys, so it yields defaults without a warning. The
// pointer refers into values and lasts no longer than it does.
const nlohmann::json* Find(const nlohmann::json& values, std::string_view key) {
    if (!values.is_object()) return nullptr;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

void Bad(std::string_view component, std::string_view key, std::string_view wanted) {
    Log::Warning(std::string(component) + ": value \"" + std::string(key) + "\" is not " +
                 std::string(wanted) + "; kept the default");
}

// count may be at most 4, the size of the temporary buffer.
bool ReadNumbers(const nlohmann::json& j, float* out, size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    float tmp[4];
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        tmp[i] = j[i].get<float>();
        if (!std::isfinite(tmp[i])) return false;
    }
    // Copying only after every element has passed means a bad list never leaves out half written.
    for (size_t i = 0; i < count; ++i) out[i] = tmp[i];
    return true;
}

}  // namespace

void Float(const nlohmann::json& values, std::string_view key, float& out,
           std::string_view component) {
    const nlohmann::json* j = Find(values, key);
    if (!j) return;
    if (j->is_number() && std::isfinite(j->get<double>()))
        out = j->get<float>();
    else
        Bad(component, key, "a finite number");
}

void Bool(const nlohmann::json& values, std::string_view key, bool& out,
          std::string_view component) {
    const nlohmann::json* j = Find(values, key);
    if (!j) return;
    if (j->is_boolean())
        out = j->get<bool>();
    else
        Bad(component, key, "true or false");
}

void Int(const nlohmann::json& values, std::string_view key, int& out, std::string_view component) {
    const nlohmann::json* j = Find(values, key);
    if (!j) return;
    // A number written with a fraction, even 3.0, is not an integer to the JSON library and is
    // refused.
    if (j->is_number_integer())
        out = j->get<int>();
    else
        Bad(component, key, "a whole number");
}

void Vector2(const nlohmann::json& values, std::string_view key, Vec2& out,
             std::string_view component) {
    const nlohmann::json* j = Find(values, key);
    if (!j) return;
    float v[2];
    if (ReadNumbers(*j, v, 2))
        out = Vec2(v[0], v[1]);
    else
        Bad(component, key, "a list of 2 numbers");
}

void Vector3(const nlohmann::json& values, std::string_view key, Vec3& out,
             std::string_view component) {
    const nlohmann::json* j = Find(values, key);
    if (!j) return;
    float v[3];
    if (ReadNumbers(*j, v, 3))
        out = Vec3(v[0], v[1], v[2]);
    else
        Bad(component, key, "a list of 3 numbers");
}

void Colour(const nlohmann::json& values, std::string_view key, Color& out,
            std::string_view component) {
    const nlohmann::json* j = Find(values, key);
    if (!j) return;
    float v[4] = {0, 0, 0, 1};
    // The length must match exactly, so [1, 0, 0] fails the first attempt, passes the second and
    // gets alpha 1.
    if (ReadNumbers(*j, v, 4) || ReadNumbers(*j, v, 3))
        out = {v[0], v[1], v[2], j->size() == 4 ? v[3] : 1.f};
    else
        Bad(component, key, "a list of 3 or 4 numbers");
}

void LayerMask(const nlohmann::json& values, std::string_view key, int& out,
               std::string_view component, Layers& layers) {
    const nlohmann::json* j = Find(values, key);
    if (!j) return;
    if (j->is_number_integer()) {
        // Reading 64 bits first lets an unsigned mask through: 4294967295 becomes -1, which has
        // all 32 bits set.
        out = static_cast<int>(j->get<int64_t>());
        return;
    }
    if (!j->is_array()) {
        Bad(component, key, "a mask or a list of layer names");
        return;
    }
    // The mask is built aside, so a list with a non-string entry leaves out unchanged, though
    // names before that entry have already gone to Define. An empty list gives 0.
    unsigned mask = 0;
    for (const auto& name : *j) {
        if (!name.is_string()) {
            Bad(component, key, "a mask or a list of layer names");
            return;
        }
        int layer = layers.Define(name.get<std::string>());
        // Layers 0 and 3 give 1 + 8 = 9; a name that gets a negative index adds no bit.
        if (layer >= 0) mask |= 1u << layer;
    }
    out = static_cast<int>(mask);
}

}  // namespace engine::load
