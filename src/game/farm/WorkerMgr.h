#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/core/Singleton.h"
#include "game/farm/WorkerData.h"

namespace game {

class Worker;

// The farm hands: one record per worker table row, and a walking Worker for each hired one.
class WorkerMgr : public Singleton<WorkerMgr> {
  public:
    // Where new workers appear; those hired before a start-up stand in a row behind it.
    static constexpr engine::Vec3 CreatePos{9.95f, 0.0f, -32.7f};

    // One record per table row, in table order, and the walking workers of the hired ones.
    // Once per run; a second call only logs.
    void Init();
    // Workers run on their own frame callbacks; nothing to do here.
    void Tick() {}
    bool inited() const { return inited_; }

    // Takes a "Worker" object from the pool, gives it a Worker and places it; null (logged)
    // when the template cannot be had.
    Worker* CreateWorker(WorkerData& data, const engine::Vec3& pos);
    void OnWorkerUnlock(WorkerData* data);
    // Workers are hired in table order: the first always may be, the others after the one
    // whose Id is one less.
    bool PreDataUnlock(const WorkerData& data) const;
    // The worker hired just before this one, or nothing for the first.
    const WorkerData* PreviousWorker(const WorkerData& data) const;

    const std::vector<std::unique_ptr<WorkerData>>& WorkerDataList() const {
        return workerDataList_;
    }
    // The walking workers made so far, in creation order (null entries once destroyed).
    const std::vector<engine::Ref<Worker>>& workerList() const { return workerList_; }
    // The walking worker of a record, or null.
    Worker* FindWorker(const WorkerData& data) const;

  private:
    std::vector<std::unique_ptr<WorkerData>> workerDataList_;
    std::vector<engine::Ref<Worker>> workerList_;
    bool inited_ = false;
};

}  // namespace game
