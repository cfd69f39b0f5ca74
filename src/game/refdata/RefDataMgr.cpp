/*
 * Loads the reference tables from the assets into one cache per row class, then answers lookups on
 * them. InitBasic drives it: for each table LoadGeneric derives the asset name from the row class,
 * has D2TableMgr parse the text and convert the rows, and logs start and end. Once the tables are
 * in, CheckExpectations warns about values the game cannot work with. The getters return pointers
 * to cached rows, or null when nothing matches.
 */
#include "game/refdata/RefDataMgr.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "game/refdata/D2TableMgr.h"

namespace game {

// Drops the first three characters and lowers the rest: "RefChicken" gives "chicken". A name of
// three characters or fewer gives an empty string. The cast to unsigned char is needed because
// tolower is undefined for negative values.
std::string TableNameOf(std::string_view className) {
    std::string name(className.size() > 3 ? className.substr(3) : std::string_view());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

template <class Row>
void RefDataMgr::LoadGeneric(const engine::Assets& assets, RefCache<Row>& cache) {
    ++pendings_;
    std::string name = TableNameOf(Row::kClassName);
    engine::Log::Info(fmt::format("LoadTable:<{0}> start ...", name));
    std::string path = "refdata/" + name;
    std::optional<std::string> asset = assets.LoadText(path);
    // A missing asset does not stop the load: LoadTable turns it into an empty table, so no rows
    // are added and the remaining tables still load.
    if (!asset) engine::Log::Error("Failed Load_RefData from " + path);
    {
        // The block ends the report before the closing log line, so the summary of suppressed
        // problems lands between start and end. The parsed table lives here too, since rows point
        // into it while they are read.
        TableReport report(name);
        ParsedTable parsed = D2TableMgr::LoadTable(asset, name, D2TableMgr::kFieldLine,
                                                   D2TableMgr::kContentLine, report);
        // Only for an asset that was found; a missing one has already been logged.
        if (asset && parsed.rows.empty()) report.Warning("LoadTable:<" + name + "> has no rows");
        D2TableMgr::LoadByTable(cache, parsed, report);
    }
    --pendings_;
    engine::Log::Info(fmt::format("LoadTable:<{0}> end !!! cnt:{1}", name, cache.Size()));
}

void RefDataMgr::InitBasic(const engine::Assets& assets) {
    LoadGeneric(assets, units_);
    LoadGeneric(assets, languages_);
    LoadGeneric(assets, chickens_);
    LoadGeneric(assets, workers_);
    LoadGeneric(assets, research_);
    LoadGeneric(assets, coops_);
    LoadGeneric(assets, tasks_);
    LoadGeneric(assets, spins_);
    // Must come last, as it reads the caches filled above.
    CheckExpectations();
}

void RefDataMgr::Init() {
    engine::Log::Info("RefDataMgr Init Start!!!");
    engine::Log::Info("RefDataMgr Init End!!!");
}

// Type is an ordinary column, while the cache is keyed by Index, so this searches the rows instead
// of using Find. It logs nothing on a miss, which lets CheckExpectations probe for absent types.
const RefChicken* RefDataMgr::GetChicken(int type) const {
    return chickens_.FindFirst([type](const RefChicken& row) { return row.Type == type; });
}

const RefCoop* RefDataMgr::GetCoop(int index) const {
    return coops_.FindFirst([index](const RefCoop& row) { return row.Index == index; });
}

const RefResearch* RefDataMgr::GetResearch(int index) const {
    return research_.FindFirst([index](const RefResearch& row) { return row.Index == index; });
}

namespace {
// For tables looked up by their int key: a miss is logged with the row class and key, and the
// caller still gets null to handle.
template <class Row>
const Row* FindOrLog(const RefCache<Row>& cache, int key) {
    const Row* row = cache.Find(key);
    if (row == nullptr) engine::Log::Error(fmt::format("error {0} key:{1}", Row::kClassName, key));
    return row;
}
}  // namespace

const RefWorker* RefDataMgr::GetWorker(int key) const {
    return FindOrLog(workers_, key);
}
const RefTask* RefDataMgr::GetTask(int taskId) const {
    return FindOrLog(tasks_, taskId);
}
const RefSpin* RefDataMgr::GetSpin(int index) const {
    return FindOrLog(spins_, index);
}
const RefUnits* RefDataMgr::GetUnits(int key) const {
    return FindOrLog(units_, key);
}

// Adds no error line on a miss, unlike the getters built on FindOrLog.
const RefLanguage* RefDataMgr::GetLanguage(std::string_view key) const {
    return languages_.Find(key);
}

// Only warns: offending rows stay in the caches and loading still counts as done. Each block has
// its own report, so one bad table cannot use up the budget of the next.
void RefDataMgr::CheckExpectations() const {
    // Per-row checks go through a report per table, so a garbage file cannot flood the log.
    auto prefixed = [](const std::string& text) { return "RefDataMgr: " + text; };

    {
        TableReport report("chicken");
        // Gathered first so that all gaps cost one warning: without types 3 and 7 the line ends in
        // "3, 7".
        std::vector<int> missing;
        for (int type = 1; type <= 20; ++type)
            if (GetChicken(type) == nullptr) missing.push_back(type);
        if (!missing.empty()) {
            report.Warning(prefixed(
                fmt::format("chicken table has no row for type {}", fmt::join(missing, ", "))));
        }
        for (const RefChicken& row : chickens_.Rows()) {
            // Written as a negated comparison so that a NaN time is caught as well.
            if (row.MaxLevel < 1 || !(row.LayEggTime > 0.0f)) {
                report.Warning(prefixed(fmt::format(
                    "chicken type {}: MaxLevel and LayEggTime must be above 0", row.Type)));
            }
        }
    }
    {
        TableReport report("coop");
        if (coops_.Empty()) report.Warning(prefixed("coop table has no row; the farm has no coop"));
        for (const RefCoop& row : coops_.Rows()) {
            if (row.MaxLevel < 1)
                report.Warning(
                    prefixed(fmt::format("coop {}: MaxLevel must be at least 1", row.Index)));
        }
    }
    {
        TableReport report("research");
        if (research_.FindFirst([](const RefResearch& row) {
                return row.ResearchItem == EnumResearchItem::LayingRate;
            }) == nullptr)
            report.Warning(prefixed("research table has no LayingRate line"));
        for (const RefResearch& row : research_.Rows()) {
            if (row.MaxLevel < 1) {
                report.Warning(
                    prefixed(fmt::format("research {}: MaxLevel must be at least 1", row.Index)));
            }
        }
    }
    {
        TableReport report("worker");
        for (const RefWorker& row : workers_.Rows()) {
            if (row.MaxLevel < 1)
                report.Warning(
                    prefixed(fmt::format("worker {}: MaxLevel must be at least 1", row.Id)));
        }
    }
    {
        TableReport report("task");
        for (const RefTask& row : tasks_.Rows()) {
            if (row.RewardType == RewardType::Item)
                report.Warning(
                    prefixed(fmt::format("task {}: an Item reward cannot be paid", row.TaskID)));
            if (row.TaskTarget == TaskTarget::Null)
                report.Warning(
                    prefixed(fmt::format("task {}: target Null is never counted", row.TaskID)));
            // An empty name marks a value that is not one of the named ones.
            if (ToString(row.TaskAddWay).empty()) {
                report.Warning(prefixed(fmt::format(
                    "task {}: TaskAddWay must be AnyTime or OnlyTaskStart", row.TaskID)));
            }
        }
    }
    {
        TableReport report("spin");
        // Wider than the int weights, so that adding up many large ones does not overflow.
        long long weight = 0;
        for (const RefSpin& row : spins_.Rows()) {
            if (row.Probability < 0) {
                report.Warning(prefixed(
                    fmt::format("spin {}: a negative Probability breaks the draw", row.Index)));
            }
            // Negative weights count in the sum too: 5 and -5 give 0, which also triggers the
            // warning below.
            weight += row.Probability;
        }
        if (!spins_.Empty() && weight <= 0)
            report.Warning(prefixed("spin table has no weight to draw from"));
    }
}

}  // namespace game
