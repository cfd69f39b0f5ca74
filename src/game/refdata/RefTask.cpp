/*
 * Fills one task row from its named columns.
 */
#include "game/refdata/RefTask.h"

namespace game {

void RefTask::ReadColumns() {
    Index = GetInt("Index");
    TaskID = GetInt("TaskID");
    Level = GetInt("Level");
    // TaskTarget, TaskAddWay and RewardType are also member names, which hide the enums inside the
    // class, so the template arguments need game::.
    TaskTarget = GetEnum<game::TaskTarget>("TaskTarget");
    TargetCount = GetDouble("TargetCount");
    TaskAddWay = GetEnum<game::TaskAddWay>("TaskAddWay");
    Reward = GetInt("Reward");
    Desc = GetString("Desc");
    Tittle = GetString("Tittle");
    RewardType = GetEnum<game::RewardType>("RewardType");
}

}  // namespace game
