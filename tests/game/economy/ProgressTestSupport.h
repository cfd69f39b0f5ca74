#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "game/GameTestWorld.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/refdata/RefDataMgr.h"
#include "game/refdata/RefTestSupport.h"
#include "platform/PreferenceStore.h"

namespace game::testing {

// One run of the game over a store, with reference tables of the test's own (tables it does
// not write are missing, which the loader logs and leaves empty). A second TableRun over the
// same store is a restart.
class TableRun {
  public:
    TableRun(platform::PreferenceStore& store, const ScratchAssets& assets)
        : test(&store, assets.root()) {
        test.world.Service<RefDataMgr>().InitBasic(test.world.assets());
    }
    ~TableRun() { LocalDataBuffer::SaveAllIfUsed(); }  // what quitting does
    TableRun(const TableRun&) = delete;
    TableRun& operator=(const TableRun&) = delete;

    GameTestWorld test;
};

struct TaskRow {
    int taskId;
    const char* target;
    double targetCount;
    const char* addWay;
    int reward;
    const char* rewardType;
};

// A task table in the file's format; Index counts from 1 in row order.
inline std::string TaskTable(std::initializer_list<TaskRow> rows) {
    std::string text =
        "Tasks.\nIndex\tTaskID\tLevel\tTaskTarget\tTargetCount\tTaskAddWay\tReward\tDesc\tTittle\t"
        "RewardType\n";
    int index = 1;
    for (const TaskRow& r : rows) {
        text += std::to_string(index++) + "\t" + std::to_string(r.taskId) + "\t1\t" + r.target +
                "\t" + std::to_string(r.targetCount) + "\t" + r.addWay + "\t" +
                std::to_string(r.reward) + "\tDo it {0} times\tTitle\t" + r.rewardType + "\n";
    }
    return text;
}

}  // namespace game::testing
