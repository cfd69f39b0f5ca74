/*
 * Turns JSON values into engine and standard types. A public reader looks its key up with Find,
 * passes the value to a conversion function, and ends on Refuse when the conversion returns false.
 * The conversions write `out` on success alone; Refuse relies on this when it logs that the value
 * was kept. ToMask has one more effect: it can add names to the Layers it is given.
 */
#include "engine/JsonValues.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Log.h"

namespace engine {

// A double beyond the float range has no float value; converting it would be undefined.
bool JsonFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // NaN compares false with everything, so the range test alone would let it pass. 1e39 is
    // finite as a double but above the float limit of about 3.4e38, so it is refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// All or nothing: a list with one bad part leaves `out` as it was.
bool JsonFloats(const nlohmann::json& j, float* out, size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    float part = 0;
    for (size_t i = 0; i < count; ++i)
        if (!JsonFloat(j[i], part)) return false;
    // The first pass proved every part, writing to a scratch variable, so these calls cannot fail
    // and their results need no test.
    for (size_t i = 0; i < count; ++i) JsonFloat(j[i], out[i]);
    return true;
}

namespace {

// A number written as 3.0 is a float to the JSON library and is refused, though its value is
// whole.
bool ToInteger(const nlohmann::json& j, int64_t lowest, int64_t highest, int64_t& out) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) {
        // Read as int64_t, a huge value could turn negative and slip under the limit, so the
        // unsigned value is tested. `lowest` needs no test: the callers here pass zero or less.
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(highest)) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    int64_t n = j.get<int64_t>();
    if (n < lowest || n > highest) return false;
    out = n;
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // A plain char may be negative, for which tolower is undefined, so each byte is made unsigned
    // first.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool ToEnum(const nlohmann::json& j, std::initializer_list<const char*> names, int& out) {
    int64_t index = 0;
    // With three names the accepted indexes are 0 to 2. The string "2" is compared with the names,
    // not taken as an index.
    if (ToInteger(j, 0, static_cast<int64_t>(names.size()) - 1, index)) {
        out = static_cast<int>(index);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& text = j.get_ref<const std::string&>();
    int i = 0;
    for (const char* name : names) {
        if (EqualsNoCase(text, name)) {
            out = i;
            return true;
        }
        ++i;
    }
    return false;
}

bool ToInt(const nlohmann::json& j, int& out) {
    int64_t n = 0;
    if (!ToInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n))
        return false;
    out = static_cast<int>(n);
    return true;
}

bool ToBool(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool ToString(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool ToVec2(const nlohmann::json& j, Vec2& out) {
    float v[2];
    if (!JsonFloats(j, v, 2)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool ToVec3(const nlohmann::json& j, Vec3& out) {
    float v[3];
    if (!JsonFloats(j, v, 3)) return false;
    out = Vec3(v[0], v[1], v[2]);
    return true;
}

bool ToColour(const nlohmann::json& j, Color& out) {
    float v[4] = {1, 1, 1, 1};
    // A failed JsonFloats writes nothing, so after the four-part try v[3] is still 1 and becomes
    // the alpha of a three-part list.
    if (JsonFloats(j, v, 4) || JsonFloats(j, v, 3)) {
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    return j.is_string() && TryParseHexColor(j.get_ref<const std::string&>(), out);
}

std::string OneOf(std::initializer_list<const char*> names) {
    std::string text = "one of";
    const char* comma = " ";
    for (const char* name : names) {
        text += comma + std::string(name);
        comma = ", ";
    }
    return text;
}

// Masks are 32 bits; written as unsigned ("4294967295") or signed ("-1") they are the same.
// A list is checked whole before any of its names is defined.
bool ToMask(const nlohmann::json& j, Layers& layers, int& out) {
    int64_t mask = 0;
    // The range runs from the lowest int to the highest uint32_t to take both spellings: -1
    // becomes 4294967295 in the unsigned cast, while 4294967296 is refused.
    if (ToInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<uint32_t>::max(), mask)) {
        out = static_cast<int>(static_cast<uint32_t>(mask));
        return true;
    }
    if (!j.is_array()) return false;
    for (const auto& name : j)
        if (!name.is_string()) return false;
    uint32_t bits = 0;
    for (const auto& name : j) {
        int layer = layers.Define(name.get<std::string>());
        // ["Water", "UI"] gives 16 | 32 = 48. A name that finds no free layer gets -1 and adds no
        // bit, while the rest of the list still counts.
        if (layer >= 0) bits |= 1u << layer;
    }
    out = static_cast<int>(bits);
    return true;
}

}  // namespace

JsonValues::JsonValues(const nlohmann::json& values, std::string where)
    : values_(values), where_(std::move(where)) {}

JsonValues::JsonValues(const nlohmann::json& values, const Component& owner)
    : JsonValues(values, owner.LogLabel()) {}

const nlohmann::json* JsonValues::Find(std::string_view key) const {
    // Values that are not an object read as if every key were missing, so the readers log nothing.
    if (!values_.is_object()) return nullptr;
    auto it = values_.find(key);
    return it == values_.end() || it->is_null() ? nullptr : &*it;
}

void JsonValues::Warn(std::string_view what) const {
    Log::Warning(where_ + ": " + std::string(what));
}

bool JsonValues::Refuse(std::string_view key, std::string_view wanted) const {
    Warn("\"" + std::string(key) + "\" should be " + std::string(wanted) + "; value kept");
    return false;
}

// Null from Find ends the chain quietly with false, a good conversion ends it with true, and
// otherwise Refuse logs and gives the false. The other readers follow the same chain.
bool JsonValues::Float(std::string_view key, float& out) const {
    const nlohmann::json* j = Find(key);
    return j && (JsonFloat(*j, out) || Refuse(key, "a finite number"));
}

bool JsonValues::Int(std::string_view key, int& out) const {
    const nlohmann::json* j = Find(key);
    return j && (ToInt(*j, out) || Refuse(key, "a whole number"));
}

bool JsonValues::Bool(std::string_view key, bool& out) const {
    const nlohmann::json* j = Find(key);
    return j && (ToBool(*j, out) || Refuse(key, "true or false"));
}

bool JsonValues::String(std::string_view key, std::string& out) const {
    const nlohmann::json* j = Find(key);
    return j && (ToString(*j, out) || Refuse(key, "a string"));
}

bool JsonValues::Vector2(std::string_view key, Vec2& out) const {
    const nlohmann::json* j = Find(key);
    return j && (ToVec2(*j, out) || Refuse(key, "[x, y]"));
}

bool JsonValues::Vector3(std::string_view key, Vec3& out) const {
    const nlohmann::json* j = Find(key);
    return j && (ToVec3(*j, out) || Refuse(key, "[x, y, z]"));
}

bool JsonValues::Colour(std::string_view key, Color& out) const {
    const nlohmann::json* j = Find(key);
    return j && (ToColour(*j, out) || Refuse(key, "[r, g, b], [r, g, b, a] or \"#RRGGBB\""));
}

bool JsonValues::Enum(std::string_view key, int& out,
                      std::initializer_list<const char*> names) const {
    const nlohmann::json* j = Find(key);
    // OneOf builds its text just when the conversion has failed, because || stops at the first
    // true.
    return j && (ToEnum(*j, names, out) || Refuse(key, OneOf(names)));
}

bool JsonValues::LayerMask(std::string_view key, int& out, Layers& layers) const {
    const nlohmann::json* j = Find(key);
    return j && (ToMask(*j, layers, out) || Refuse(key, "a mask or a list of layer names"));
}

}  // namespace engine
