/*
 * Reads typed values out of a JSON object one key at a time. Each reader looks its key up through
 * Find and checks the JSON type before converting, because get throws on a mismatch. The output is
 * written only once the whole value has proved usable, so the caller's variable doubles as the
 * default and should be set beforehand. A rejected value ends in Warn with its key.
 */
#include "engine/ui/UiJson.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace uijson {

namespace {
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower is defined only for unsigned char values and EOF, so the casts keep bytes above
    // 127 valid.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns a pointer into values, good only while that object is left unchanged. Anything but an
// object gives null, which the readers pass over silently like a missing key; a key that holds
// JSON null is found and so draws a warning.
const nlohmann::json* Find(const nlohmann::json& values, const char* key) {
    if (!values.is_object()) return nullptr;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}
}  // namespace

void Warn(const Component& owner, std::string_view what) {
    // A component without a game object is still reported, under the name "?".
    std::string where = owner.gameObject() ? owner.gameObject()->name() : std::string("?");
    Log::Warning("ui values on " + where + ": " + std::string(what));
}

void ReadFloat(const nlohmann::json& values, const char* key, float& out, const Component& owner) {
    const auto* v = Find(values, key);
    if (!v) return;
    if (v->is_number())
        out = v->get<float>();
    else
        Warn(owner, std::string(key) + " is not a number");
}

void ReadInt(const nlohmann::json& values, const char* key, int& out, const Component& owner) {
    const auto* v = Find(values, key);
    if (!v) return;
    // A number with a fraction is accepted and cut toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (v->is_number_integer())
        out = v->get<int>();
    else if (v->is_number())
        out = static_cast<int>(v->get<double>());
    else
        Warn(owner, std::string(key) + " is not a number");
}

void ReadBool(const nlohmann::json& values, const char* key, bool& out, const Component& owner) {
    const auto* v = Find(values, key);
    if (!v) return;
    if (v->is_boolean())
        out = v->get<bool>();
    else
        Warn(owner, std::string(key) + " is not true or false");
}

void ReadString(const nlohmann::json& values, const char* key, std::string& out,
                const Component& owner) {
    const auto* v = Find(values, key);
    if (!v) return;
    if (v->is_string())
        out = v->get<std::string>();
    else
        Warn(owner, std::string(key) + " is not a string");
}

void ReadVec2(const nlohmann::json& values, const char* key, Vec2& out, const Component& owner) {
    const auto* v = Find(values, key);
    if (!v) return;
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
        out = Vec2((*v)[0].get<float>(), (*v)[1].get<float>());
        return;
    }
    Warn(owner, std::string(key) + " is not a pair of numbers");
}

void ReadColor(const nlohmann::json& values, const char* key, Color& out, const Component& owner) {
    const auto* v = Find(values, key);
    if (!v) return;
    if (v->is_string()) {
        Color c;
        if (TryParseHexColor(v->get<std::string>(), c))
            out = c;
        else
            Warn(owner, std::string(key) + " is not a hex colour");
        return;
    }
    if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        // Alpha starts at 1, so [0.2, 0.4, 0.6] comes out opaque. The parts gather here first, and
        // a bad one returns before out is touched; values are not clamped.
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_number()) {
                Warn(owner, std::string(key) + " has a part that is not a number");
                return;
            }
            parts[i] = (*v)[i].get<float>();
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
        return;
    }
    Warn(owner, std::string(key) + " is not a colour");
}

void ReadEnum(const nlohmann::json& values, const char* key, int& out,
              std::initializer_list<const char*> names, const Component& owner) {
    const auto* v = Find(values, key);
    if (!v) return;
    if (v->is_number_integer()) {
        int n = v->get<int>();
        // With three names the numbers 0 to 2 pass, while 3 and -1 fall through to the warning.
        if (n >= 0 && n < static_cast<int>(names.size())) {
            out = n;
            return;
        }
    } else if (v->is_string()) {
        std::string text = v->get<std::string>();
        // Counts along with the names: for "Left", "Center", "Right" the text "center" stores 1.
        int i = 0;
        for (const char* name : names) {
            if (EqualsNoCase(text, name)) {
                out = i;
                return;
            }
            ++i;
        }
    }
    Warn(owner, std::string(key) + " has an unknown value " + v->dump());
}

}  // namespace uijson
}  // namespace engine
