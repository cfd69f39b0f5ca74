/*
 * Builds the worker records from the table and puts a walking Worker on the farm for each hired
 * one. Init covers hands hired in earlier runs; later hires arrive through each record's OnUnlock
 * callback, and both ways end in CreateWorker. The manager owns the records, while the walking
 * workers are held by references that can turn null.
 */
#include "game/farm/WorkerMgr.h"

#include <set>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/ObjectPool.h"
#include "game/farm/Worker.h"
#include "game/farm/WorkerData.h"
#include "game/refdata/RefDataMgr.h"

namespace game {

void WorkerMgr::Init() {
    if (inited_) {
        engine::Log::Warning("WorkerMgr.Init: already initialised");
        return;
    }
    inited_ = true;
    const auto& rows = engine::World::Current().Service<RefDataMgr>().Workers();
    if (rows.Empty()) engine::Log::Error("WorkerMgr.Init: the worker table is empty");
    int created = 0;
    std::set<int> ids;
    for (const RefWorker& row : rows.Rows()) {
        // Two rows with one Id would bind the same stored keys, which throws and stops start-up.
        if (!ids.insert(row.Id).second) {
            engine::Log::Error("WorkerMgr.Init: Id " + std::to_string(row.Id) +
                               " is used by more than one row; the row of Index " +
                               std::to_string(row.Index) + " is left out");
            continue;
        }
        auto data = std::make_unique<WorkerData>(row);
        // Init does not fire this callback, so hands that are already hired are created by the
        // loop itself.
        data->OnUnlock.Add(this, &WorkerMgr::OnWorkerUnlock);
        // Taken before the move below; the record stays at the same heap address, so the reference
        // remains good.
        WorkerData& record = *data;
        workerDataList_.push_back(std::move(data));
        // Hired hands line up one unit apart behind the spawn point.
        if (record.IsUnlock().Value())
            CreateWorker(record, CreatePos - engine::Vec3(0, 0, static_cast<float>(created++)));
    }
}

Worker* WorkerMgr::CreateWorker(WorkerData& data, const engine::Vec3& pos) {
    engine::GameObject* object =
        ObjectPool::Instance().Get("", "Worker", pos, engine::Quat(1, 0, 0, 0));
    if (!object) {
        engine::Log::Error("WorkerMgr.CreateWorker: no \"Worker\" template for worker " +
                           std::to_string(data.Id()));
        return nullptr;
    }
    Worker* worker = object->GetComponent<Worker>();
    // A pooled object may still carry its Worker from earlier use, which is then initialised again
    // for this record.
    if (!worker) worker = object->AddComponent<Worker>();
    worker->Init(data);
    workerList_.emplace_back(worker);
    // Set again after Init, so the requested pose has the last word.
    object->transform().SetPosition(pos);
    object->transform().SetRotation(engine::Quat(1, 0, 0, 0));
    return worker;
}

void WorkerMgr::OnWorkerUnlock(WorkerData* data) {
    if (data && data->IsUnlock().Value()) CreateWorker(*data, CreatePos);
}

// A gap in the Ids does not block hiring: with rows 0, 1 and 3, worker 3 has no predecessor and
// passes.
bool WorkerMgr::PreDataUnlock(const WorkerData& data) const {
    const WorkerData* before = PreviousWorker(data);
    return !before || before->IsUnlock().Value();
}

const WorkerData* WorkerMgr::PreviousWorker(const WorkerData& data) const {
    if (data.Id() == 0) return nullptr;
    for (const auto& other : workerDataList_)
        if (other->Id() == data.Id() - 1) return other.get();
    return nullptr;
}

Worker* WorkerMgr::FindWorker(const WorkerData& data) const {
    // Records are compared by address, which works because they are never copied; references to
    // destroyed workers are skipped.
    for (const auto& worker : workerList_)
        if (Worker* w = worker.Get(); w && w->Data() == &data) return w;
    return nullptr;
}

}  // namespace game
