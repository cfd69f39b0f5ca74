#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/farm/SceneData.h"

namespace game {

struct GiftSceneData {
    int Type = 0;  // the chicken type inside
    MyVector3 Pos;
};

// Everything on the farm that the stored values do not hold, saved as one document of the
// preference store so that it commits together with them:
//   {"version":1,"chickens":[...],"eggs":[...],"hatching":[3],"gifts":[{"Type":2,"Pos":{...}}],
//    "boxEggs":[...],"packedBoxes":[[...]],"beyondMaxEggValue":0}
// Chicken and egg records have the snapshot files' shape. boxEggs are the open box's eggs and
// those flying into it; packedBoxes the boxes waiting for the truck, each a list of eggs.
struct FarmDocument {
    static constexpr int kVersion = 1;

    std::vector<ChickenSceneData> chickens;
    std::vector<EggSceneData> eggs;
    std::vector<int> hatching;  // bought chickens not yet out of the gate
    std::vector<GiftSceneData> gifts;
    std::vector<EggSceneData> boxEggs;
    std::vector<std::vector<EggSceneData>> packedBoxes;
    double beyondMaxEggValue = 0;

    bool Empty() const;
};

std::string SerializeFarm(const FarmDocument& farm);
// Nothing when the text is not a farm document of this version at all. Otherwise what could be
// read; damaged tells whether anything was left out (bad records, missing or wrong members).
// Logs what it left out.
std::optional<FarmDocument> ParseFarm(std::string_view text, bool& damaged);

}  // namespace game
