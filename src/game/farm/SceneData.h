#pragma once

#include <optional>
#include <string>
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

// The text of one snapshot file: {"target":[...]} in one line, members named as the fields.
std::string SerializeChickens(const std::vector<ChickenSceneData>& list);
std::string SerializeEggs(const std::vector<EggSceneData>& list);

// Reads a snapshot file's text (a leading byte-order mark is allowed). Records that cannot be
// used (not JSON, no "target", unknown or out-of-range types, non-finite or absurd numbers) are
// skipped with a log line naming the file; what is valid is kept. Nothing when the text is
// empty or not a snapshot at all.
std::optional<std::vector<ChickenSceneData>> ParseChickens(const std::string& text,
                                                           const std::string& fileName);
std::optional<std::vector<EggSceneData>> ParseEggs(const std::string& text,
                                                   const std::string& fileName);

}  // namespace game
