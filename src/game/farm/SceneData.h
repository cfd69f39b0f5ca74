#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace game {

class ChickenEntity;
class EggEntity;

// A vector kept in tenths: each component times 10, cut towards zero.
struct MyVector3 {
    int X = 0;
    int Y = 0;
    int Z = 0;

    MyVector3() = default;
    MyVector3(int x, int y, int z) : X(x), Y(y), Z(z) {}
    explicit MyVector3(const engine::Vec3& v);
    engine::Vec3 GetVector3() const;
};

struct ChickenSceneData {
    int Type = 0;
    MyVector3 Pos;
    MyVector3 Rot;  // Euler angles in degrees, 0 to 360
};

struct EggSceneData {
    int Type = 0;
    double Value = 0;
    MyVector3 Pos;
    MyVector3 Rot;
};

// The farm as the two snapshot files hold it: the chickens standing on the farm in farm order
// and the eggs on the coop floor, oldest first. A list that was not read is absent.
struct SceneData {
    std::optional<std::vector<ChickenSceneData>> ChickSceneDatas;
    std::optional<std::vector<EggSceneData>> EggSceneDatas;

    SceneData() = default;
    SceneData(const std::vector<ChickenEntity*>& chickens, const std::vector<EggEntity*>& eggs);
};

// Chicken and egg types this build knows; a record of a larger type (a later build's) is kept
// and carried over, but not shown.
inline constexpr int kMaxSavedType = 1000;
// More records than this are not a farm any more: the rest of a list is skipped.
inline constexpr size_t kMaxChickenRecords = 200;
inline constexpr size_t kMaxEggRecords = 1000;

// Records as JSON arrays, members named as the fields, and back. Records that cannot be used
// (not objects, types below 1 or absurd, non-finite or absurd numbers, past limit) are counted
// in skipped and left out.
nlohmann::ordered_json ChickenRecordsJson(const std::vector<ChickenSceneData>& list);
nlohmann::ordered_json EggRecordsJson(const std::vector<EggSceneData>& list);
std::vector<ChickenSceneData> ChickenRecords(const nlohmann::json& list, size_t limit,
                                             size_t& skipped);
std::vector<EggSceneData> EggRecords(const nlohmann::json& list, size_t limit, size_t& skipped);
// A whole number within -limit..limit, read strictly; false for anything else.
bool ReadRecordInt(const nlohmann::json& j, const char* key, long long limit, int& out);
bool ReadRecordVector(const nlohmann::json& j, const char* key, MyVector3& out);

// The text of one snapshot file: {"target":[...]} in one line, members named as the fields.
std::string SerializeChickens(const std::vector<ChickenSceneData>& list);
std::string SerializeEggs(const std::vector<EggSceneData>& list);

// Reads a snapshot file's text (a leading byte-order mark is allowed). Records that cannot be
// used are skipped with a log line naming the file, and damaged is set; what is valid is kept.
// Nothing (and damaged) when the text is not a snapshot at all.
std::optional<std::vector<ChickenSceneData>> ParseChickens(const std::string& text,
                                                           const std::string& fileName,
                                                           bool* damaged = nullptr);
std::optional<std::vector<EggSceneData>> ParseEggs(const std::string& text,
                                                   const std::string& fileName,
                                                   bool* damaged = nullptr);
// The JSON of a text, a leading byte-order mark allowed; discarded when it is not JSON.
nlohmann::json ParseJsonText(std::string_view text);

}  // namespace game
