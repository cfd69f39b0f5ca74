/*
 * Reads optional members of a JSON object as typed values, with a fallback supplied by the caller.
 * Each reader fetches its member through Find, tests the JSON type and converts only after the
 * test has passed. A null pointer from Find takes the quiet way out, while a value of the wrong
 * kind goes through Complain first. Nothing is kept between calls.
 */
#include "engine/motion/MotionJson.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine::motion_json {

namespace {
// Null covers three cases the readers treat alike: values is not an object, the key is absent, or
// it holds an explicit null. The pointer refers into values, so it must not outlive it.
const nlohmann::json* Find(const nlohmann::json& values, std::string_view key) {
    if (!values.is_object()) return nullptr;
    auto it = values.find(key);
    return it == values.end() || it->is_null() ? nullptr : &*it;
}

void Complain(std::string_view where, std::string_view key, std::string_view wanted) {
    Log::Warning(std::string(where) + ": \"" + std::string(key) + "\" should be " +
                 std::string(wanted) + "; default used");
}
}  // namespace

float ReadFloat(const nlohmann::json& values, std::string_view key, float fallback,
                std::string_view where) {
    const nlohmann::json* v = Find(values, key);
    if (!v) return fallback;
    if (!v->is_number()) {
        Complain(where, key, "a number");
        return fallback;
    }
    return v->get<float>();
}

int ReadInt(const nlohmann::json& values, std::string_view key, int fallback,
            std::string_view where) {
    const nlohmann::json* v = Find(values, key);
    if (!v) return fallback;
    // A fraction is refused rather than truncated: 3 is accepted, but 3.0 is held as floating
    // point and gives the fallback.
    if (!v->is_number_integer()) {
        Complain(where, key, "a whole number");
        return fallback;
    }
    return v->get<int>();
}

bool ReadBool(const nlohmann::json& values, std::string_view key, bool fallback,
              std::string_view where) {
    const nlohmann::json* v = Find(values, key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        Complain(where, key, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string ReadString(const nlohmann::json& values, std::string_view key, std::string fallback,
                       std::string_view where) {
    const nlohmann::json* v = Find(values, key);
    if (!v) return fallback;
    if (!v->is_string()) {
        Complain(where, key, "a string");
        return fallback;
    }
    return v->get<std::string>();
}

Color ReadColor(const nlohmann::json& values, std::string_view key, Color fallback,
                std::string_view where) {
    const nlohmann::json* v = Find(values, key);
    if (!v) return fallback;
    // The size is settled before the elements are indexed below, and one element that is not a
    // number rejects the whole colour.
    bool ok = v->is_array() && (v->size() == 3 || v->size() == 4);
    if (ok)
        for (const auto& c : *v) ok = ok && c.is_number();
    if (!ok) {
        Complain(where, key, "[r, g, b] or [r, g, b, a]");
        return fallback;
    }
    Color c;
    c.r = (*v)[0].get<float>();
    c.g = (*v)[1].get<float>();
    c.b = (*v)[2].get<float>();
    // Three elements mean opaque: [1, 0.5, 0] gives a = 1.
    c.a = v->size() == 4 ? (*v)[3].get<float>() : 1.f;
    return c;
}

}  // namespace engine::motion_json
