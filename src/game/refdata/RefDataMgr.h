#pragma once

#include <string>
#include <string_view>

#include "game/refdata/RefChicken.h"
#include "game/refdata/RefCoop.h"
#include "game/refdata/RefLanguage.h"
#include "game/refdata/RefResearch.h"
#include "game/refdata/RefSpin.h"
#include "game/refdata/RefTable.h"
#include "game/refdata/RefTask.h"
#include "game/refdata/RefUnits.h"
#include "game/refdata/RefWorker.h"

namespace engine {
class Assets;
}

namespace game {

template <class Row>
using RefCache = RefTable<typename Row::KeyType, Row>;

// The eight reference tables of the game, loaded once at start-up and read-only afterwards.
// Loading never stops on bad data: each problem is logged and the table keeps what is valid.
class RefDataMgr {
  public:
    // Loads every table from "refdata/<name>" in the fixed order units, language, chicken,
    // worker, research, coop, task, spin; then checks what the game relies on across rows.
    // Loading again merges into the tables (a row with a known key takes the new values).
    void InitBasic(const engine::Assets& assets);
    // The extra loading jobs that follow the tables; there are none, so it only logs.
    void Init();

    // Table loads requested and not yet converted; 0 whenever no load is running.
    int pendings() const { return pendings_; }

    const RefCache<RefChicken>& Chickens() const { return chickens_; }
    const RefCache<RefCoop>& Coops() const { return coops_; }
    const RefCache<RefResearch>& Research() const { return research_; }
    const RefCache<RefWorker>& Workers() const { return workers_; }
    const RefCache<RefTask>& Tasks() const { return tasks_; }
    const RefCache<RefSpin>& Spins() const { return spins_; }
    const RefCache<RefUnits>& Units() const { return units_; }
    const RefCache<RefLanguage>& Languages() const { return languages_; }

    // First row in file order with that Type / Index; null without a message.
    const RefChicken* GetChicken(int type) const;
    const RefCoop* GetCoop(int index) const;
    const RefResearch* GetResearch(int index) const;
    // The row with that key; null with the error "error <RowClass> key:<key>".
    const RefWorker* GetWorker(int key) const;
    const RefTask* GetTask(int taskId) const;
    const RefSpin* GetSpin(int index) const;
    const RefUnits* GetUnits(int key) const;
    // The row with that key, or null; no message (texts are shown by their key anyway).
    const RefLanguage* GetLanguage(std::string_view key) const;

  private:
    template <class Row>
    void LoadGeneric(const engine::Assets& assets, RefCache<Row>& cache);
    // What later start-up steps rely on: every chicken type, a coop, a laying-rate line, tasks
    // that can be counted and paid, a wheel with weight.
    void CheckExpectations() const;

    int pendings_ = 0;
    RefCache<RefUnits> units_;
    RefCache<RefLanguage> languages_;
    RefCache<RefChicken> chickens_;
    RefCache<RefWorker> workers_;
    RefCache<RefResearch> research_;
    RefCache<RefCoop> coops_;
    RefCache<RefTask> tasks_;
    RefCache<RefSpin> spins_;
};

// "RefChicken" -> "chicken": the asset name of a row class.
std::string TableNameOf(std::string_view className);

}  // namespace game
