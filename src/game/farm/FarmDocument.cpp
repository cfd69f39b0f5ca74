/*
 * Turns the farm's contents into JSON text and back. SerializeFarm writes the members in a fixed
 * order; ParseFarm first insists on an object of the right version, then reads each list by
 * itself, so one bad list or record does not cost the others. Two values run through the reading
 * helpers: skipped counts dropped records, and damaged notes missing or wrong members. ParseFarm
 * folds the first into the second at the end.
 */
#include "game/farm/FarmDocument.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// Caps on what a saved text can make the game build; entries past a cap are counted as skipped.
constexpr size_t kMaxHatching = 200;
constexpr size_t kMaxGifts = 200;
constexpr size_t kMaxPackedBoxes = 200;

// A member that must be an array; absent or of another kind counts as damage.
const nlohmann::json* ArrayMember(const nlohmann::json& doc, const char* name, bool& damaged) {
    auto it = doc.find(name);
    if (it != doc.end() && it->is_array()) return &*it;
    engine::Log::Warning(std::string("saved farm: \"") + name + "\" is missing or not a list");
    damaged = true;
    return nullptr;
}

std::vector<int> TypesFrom(const nlohmann::json& list, size_t& skipped) {
    std::vector<int> out;
    for (const nlohmann::json& t : list) {
        // ReadRecordInt reads a named member, so the bare number is wrapped in an object to get
        // the same checks. With [3, 0, 5] the result is 3 and 5, and skipped grows by one.
        nlohmann::json wrapper = {{"Type", t}};
        int type = 0;
        if (out.size() >= kMaxHatching || !ReadRecordInt(wrapper, "Type", kMaxSavedType, type) ||
            type < 1) {
            ++skipped;
            continue;
        }
        out.push_back(type);
    }
    return out;
}

std::vector<GiftSceneData> GiftsFrom(const nlohmann::json& list, size_t& skipped) {
    std::vector<GiftSceneData> out;
    for (const nlohmann::json& r : list) {
        GiftSceneData g;
        // The cap and the object test come first, so no member is looked up in a value that is not
        // an object.
        if (out.size() >= kMaxGifts || !r.is_object() ||
            !ReadRecordInt(r, "Type", kMaxSavedType, g.Type) || g.Type < 1 ||
            !ReadRecordVector(r, "Pos", g.Pos)) {
            ++skipped;
            continue;
        }
        out.push_back(g);
    }
    return out;
}

void ReadLists(const nlohmann::json& doc, FarmDocument& farm, size_t& skipped, bool& damaged) {
    if (auto* list = ArrayMember(doc, "chickens", damaged))
        farm.chickens = ChickenRecords(*list, kMaxChickenRecords, skipped);
    if (auto* list = ArrayMember(doc, "eggs", damaged))
        farm.eggs = EggRecords(*list, kMaxEggRecords, skipped);
    if (auto* list = ArrayMember(doc, "hatching", damaged))
        farm.hatching = TypesFrom(*list, skipped);
    if (auto* list = ArrayMember(doc, "gifts", damaged)) farm.gifts = GiftsFrom(*list, skipped);
    if (auto* list = ArrayMember(doc, "boxEggs", damaged))
        farm.boxEggs = EggRecords(*list, kMaxEggRecords, skipped);
    // A box that is not a list is dropped whole, but a bad egg inside a box costs only that egg;
    // the box stays, even if it ends up empty. The egg cap applies to each box separately.
    if (auto* list = ArrayMember(doc, "packedBoxes", damaged)) {
        for (const nlohmann::json& box : *list) {
            if (farm.packedBoxes.size() >= kMaxPackedBoxes || !box.is_array()) {
                ++skipped;
                continue;
            }
            farm.packedBoxes.push_back(EggRecords(box, kMaxEggRecords, skipped));
        }
    }
}

}  // namespace

bool FarmDocument::Empty() const {
    // Looks at the lists only: a document holding nothing but beyondMaxEggValue counts as empty.
    return chickens.empty() && eggs.empty() && hatching.empty() && gifts.empty() &&
           boxEggs.empty() && packedBoxes.empty();
}

std::string SerializeFarm(const FarmDocument& farm) {
    // The ordered JSON type keeps members in the order they are added here; the library's default
    // type would sort them by name.
    Json doc = Json::object();
    doc["version"] = FarmDocument::kVersion;
    doc["chickens"] = ChickenRecordsJson(farm.chickens);
    doc["eggs"] = EggRecordsJson(farm.eggs);
    doc["hatching"] = farm.hatching;
    Json gifts = Json::array();
    for (const GiftSceneData& g : farm.gifts)
        gifts.push_back(
            {{"Type", g.Type}, {"Pos", {{"X", g.Pos.X}, {"Y", g.Pos.Y}, {"Z", g.Pos.Z}}}});
    doc["gifts"] = std::move(gifts);
    doc["boxEggs"] = EggRecordsJson(farm.boxEggs);
    Json packed = Json::array();
    for (const auto& box : farm.packedBoxes) packed.push_back(EggRecordsJson(box));
    doc["packedBoxes"] = std::move(packed);
    // The library writes a NaN or infinite number as null, which ParseFarm then reports as damage.
    doc["beyondMaxEggValue"] = farm.beyondMaxEggValue;
    return doc.dump();
}

std::optional<FarmDocument> ParseFarm(std::string_view text, bool& damaged) {
    // Starts as true so that both early returns report damage; it is cleared once the version has
    // been accepted.
    damaged = true;
    nlohmann::json doc = ParseJsonText(text);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning("saved farm: not a JSON object");
        return std::nullopt;
    }
    auto version = doc.find("version");
    // The integer test comes before the read, so a version written as 1.0 or "1" is refused rather
    // than converted.
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<long long>() != FarmDocument::kVersion) {
        engine::Log::Warning("saved farm: no version this game can read");
        return std::nullopt;
    }
    damaged = false;
    FarmDocument farm;
    size_t skipped = 0;
    ReadLists(doc, farm, skipped, damaged);
    auto beyond = doc.find("beyondMaxEggValue");
    // The kind is tested before get, which throws on a value that is not a number. A refused value
    // leaves the field at 0 and the rest of the farm is still returned.
    if (beyond != doc.end() && beyond->is_number() && std::isfinite(beyond->get<double>()) &&
        beyond->get<double>() >= 0)
        farm.beyondMaxEggValue = beyond->get<double>();
    else
        damaged = true;
    if (skipped > 0) {
        engine::Log::Warning("saved farm: skipped " + std::to_string(skipped) +
                             " records (bad type, position or value, or too many)");
        damaged = true;
    }
    return farm;
}

}  // namespace game
