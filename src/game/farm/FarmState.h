#pragma once

#include <nlohmann/json_fwd.hpp>

namespace game {

// The farm's keys of the script driver's state report: highestType, chickenCount, hatchQueue,
// gifts, chickens [{type,x,y,z,state}] in farm order, eggs [{type,value,x,z}] oldest first,
// boxEggs, packedBoxes, boxValue, earnPerSec, chickenLevels (types 1 to 20). Adds nothing while
// there is no chicken manager.
void WriteFarmState(nlohmann::json& state);

}  // namespace game
