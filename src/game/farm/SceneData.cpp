/*
 * Turns chicken and egg records into one-line JSON snapshots and reads them back, keeping what is
 * usable. Writing goes from a record list to a JSON array, then under the key target to text.
 * Reading parses the text, finds the target array and filters it record by record, so one bad
 * entry costs that entry and not the farm. Positions and angles travel as whole tenths, which is
 * why their readers refuse fractions. Nothing here touches live scene objects or shared state.
 */
#include "game/farm/SceneData.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/core/TextFormat.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMinType = 1;
// Tenths of a unit: a farm is far smaller than this.
constexpr long long kMaxTenths = 1000000;

// Cuts towards zero: 1.27 becomes 12 and -1.27 becomes -12, so a saved position can lie up to a
// tenth nearer the origin on each axis.
int ToTenths(float v) {
    float t = v * 10.f;
    // 2147483520 is the largest float below 2 to the 31st. Converting a value beyond int's range,
    // or a NaN, would be undefined, so such a component is stored as 0.
    if (!std::isfinite(t) || std::fabs(t) >= 2147483520.f) return 0;
    return static_cast<int>(t);  // towards zero
}

Json ToJson(const MyVector3& v) {
    Json j = Json::object();
    j["X"] = v.X;
    j["Y"] = v.Y;
    j["Z"] = v.Z;
    return j;
}

}  // namespace

// A whole number within limits; false for anything else (text, fractions, non-finite).
bool ReadRecordInt(const nlohmann::json& j, const char* key, long long limit, int& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    long long v = 0;
    if (it->is_number_integer()) {
        v = it->get<long long>();
    } else if (it->is_number_unsigned()) {
        unsigned long long u = it->get<unsigned long long>();
        if (u > static_cast<unsigned long long>(limit)) return false;
        v = static_cast<long long>(u);
    } else if (it->is_number_float()) {
        // 12.0 is accepted as 12 while 12.5 is refused. The range is tested on the double, before
        // the cast, because casting a double too large for long long is undefined.
        double d = it->get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > static_cast<double>(limit))
            return false;
        v = static_cast<long long>(d);
    } else {
        return false;
    }
    if (v < -limit || v > limit) return false;
    // The narrowing loses nothing as long as limit fits an int; the limits passed in this file,
    // 1000 and 1000000, do. On a refusal out keeps its old value.
    out = static_cast<int>(v);
    return true;
}

// The components are read in turn and reading stops at the first failure, so out may be left half
// filled; callers must drop the record on false.
bool ReadRecordVector(const nlohmann::json& j, const char* key, MyVector3& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return false;
    return ReadRecordInt(*it, "X", kMaxTenths, out.X) &&
           ReadRecordInt(*it, "Y", kMaxTenths, out.Y) && ReadRecordInt(*it, "Z", kMaxTenths, out.Z);
}

namespace {

bool ReadType(const nlohmann::json& j, int& out) {
    return ReadRecordInt(j, "Type", kMaxSavedType, out) && out >= kMinType;
}

// The "target" array of a snapshot text; null (logged) when there is none.
const nlohmann::json* TargetOf(const nlohmann::json& doc, const std::string& fileName) {
    if (doc.is_discarded()) {
        engine::Log::Warning(fileName + ": not valid JSON; nothing restored from it");
        return nullptr;
    }
    if (!doc.is_object()) {
        engine::Log::Warning(fileName + ": not a JSON object; nothing restored from it");
        return nullptr;
    }
    auto it = doc.find("target");
    if (it == doc.end() || !it->is_array()) {
        engine::Log::Warning(fileName + ": no \"target\" list; nothing restored from it");
        return nullptr;
    }
    // The pointer leads into doc, so doc must outlive its use.
    return &*it;
}

void ReportSkipped(const std::string& fileName, size_t skipped, size_t total) {
    if (skipped == 0) return;
    engine::Log::Warning(Utility::Text::Format(
        "{0}: skipped {1} of {2} records (bad type, position or value, or too many)", fileName,
        static_cast<long long>(skipped), static_cast<long long>(total)));
}

}  // namespace

MyVector3::MyVector3(const engine::Vec3& v)
    : X(ToTenths(v.x)), Y(ToTenths(v.y)), Z(ToTenths(v.z)) {}

engine::Vec3 MyVector3::GetVector3() const {
    return {static_cast<float>(X) / 10.f, static_cast<float>(Y) / 10.f,
            static_cast<float>(Z) / 10.f};
}

nlohmann::json ParseJsonText(std::string_view body) {
    if (body.size() >= 3 && body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    // With exceptions off, bad text yields a discarded value, which TargetOf tests for before
    // anything else.
    return nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
}

// ordered_json keeps members in insertion order, so the text lists Type, Pos, Rot.
Json ChickenRecordsJson(const std::vector<ChickenSceneData>& list) {
    Json target = Json::array();
    for (const ChickenSceneData& c : list) {
        Json j = Json::object();
        j["Type"] = c.Type;
        j["Pos"] = ToJson(c.Pos);
        j["Rot"] = ToJson(c.Rot);
        target.push_back(std::move(j));
    }
    return target;
}

Json EggRecordsJson(const std::vector<EggSceneData>& list) {
    Json target = Json::array();
    for (const EggSceneData& e : list) {
        Json j = Json::object();
        j["Type"] = e.Type;
        j["Value"] = e.Value;
        j["Pos"] = ToJson(e.Pos);
        j["Rot"] = ToJson(e.Rot);
        target.push_back(std::move(j));
    }
    return target;
}

std::vector<ChickenSceneData> ChickenRecords(const nlohmann::json& list, size_t limit,
                                             size_t& skipped) {
    std::vector<ChickenSceneData> out;
    if (!list.is_array()) return out;
    for (const nlohmann::json& r : list) {
        ChickenSceneData c;
        // The limit counts accepted records: with a limit of 200, five bad entries ahead of 200
        // good ones still leave all 200. The size test comes first, so entries past the limit are
        // counted without being read.
        if (out.size() >= limit || !r.is_object() || !ReadType(r, c.Type) ||
            !ReadRecordVector(r, "Pos", c.Pos) || !ReadRecordVector(r, "Rot", c.Rot)) {
            ++skipped;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::vector<EggSceneData> EggRecords(const nlohmann::json& list, size_t limit, size_t& skipped) {
    std::vector<EggSceneData> out;
    if (!list.is_array()) return out;
    for (const nlohmann::json& r : list) {
        EggSceneData e;
        bool ok = out.size() < limit && r.is_object() && ReadType(r, e.Type) &&
                  ReadRecordVector(r, "Pos", e.Pos) && ReadRecordVector(r, "Rot", e.Rot);
        if (ok) {
            auto v = r.find("Value");
            // The JSON library writes a non-finite double as null, so such a Value fails is_number
            // when it is read back and its egg is skipped.
            ok = v != r.end() && v->is_number();
            if (ok) {
                e.Value = v->get<double>();
                ok = std::isfinite(e.Value) && e.Value >= 0;
            }
        }
        if (!ok) {
            ++skipped;
            continue;
        }
        out.push_back(e);
    }
    return out;
}

std::string SerializeChickens(const std::vector<ChickenSceneData>& list) {
    Json doc = Json::object();
    doc["target"] = ChickenRecordsJson(list);
    return doc.dump();
}

std::string SerializeEggs(const std::vector<EggSceneData>& list) {
    Json doc = Json::object();
    doc["target"] = EggRecordsJson(list);
    return doc.dump();
}

std::optional<std::vector<ChickenSceneData>> ParseChickens(const std::string& text,
                                                           const std::string& fileName,
                                                           bool* damaged) {
    nlohmann::json doc = ParseJsonText(text);
    const nlohmann::json* target = TargetOf(doc, fileName);
    size_t skipped = 0;
    std::vector<ChickenSceneData> out;
    if (target) out = ChickenRecords(*target, kMaxChickenRecords, skipped);
    if (target) ReportSkipped(fileName, skipped, target->size());
    // An empty target list is a valid farm: it gives an empty vector and no damage. A missing list
    // gives no vector at all, so callers can tell the two apart.
    if (damaged) *damaged = !target || skipped > 0;
    if (!target) return std::nullopt;
    return out;
}

std::optional<std::vector<EggSceneData>> ParseEggs(const std::string& text,
                                                   const std::string& fileName, bool* damaged) {
    nlohmann::json doc = ParseJsonText(text);
    const nlohmann::json* target = TargetOf(doc, fileName);
    size_t skipped = 0;
    std::vector<EggSceneData> out;
    if (target) out = EggRecords(*target, kMaxEggRecords, skipped);
    if (target) ReportSkipped(fileName, skipped, target->size());
    if (damaged) *damaged = !target || skipped > 0;
    if (!target) return std::nullopt;
    return out;
}

}  // namespace game
