/*
 * Finds cells and rows in a parsed table and limits how many of its problems reach the log.
 * Columns are found by a linear scan over the names, rows through the rowIndex map.
 */
#include "game/refdata/ParsedTable.h"

#include "engine/Log.h"

namespace game {

int ParsedTable::ColumnIndex(std::string_view column) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == column) return static_cast<int>(i);
    return -1;
}

// Null also when the row has fewer cells than the column's position; otherwise the pointer leads
// into the row itself.
const std::string* ParsedTable::Cell(const ParsedRow& row, std::string_view column) const {
    int index = ColumnIndex(column);
    if (index < 0 || static_cast<size_t>(index) >= row.cells.size()) return nullptr;
    return &row.cells[static_cast<size_t>(index)];
}

const ParsedRow* ParsedTable::FindRow(std::string_view key) const {
    auto it = rowIndex.find(key);
    return it == rowIndex.end() ? nullptr : &rows[it->second];
}

TableReport::TableReport(std::string table, int budget)
    : table_(std::move(table)), budget_(budget) {}

TableReport::~TableReport() {
    Finish();
}

// Suppressed problems are counted too, for Finish: with a budget of 40 and 43 problems, the
// summary says 3.
bool TableReport::Admit() {
    ++problems_;
    return problems_ <= budget_;
}

void TableReport::Error(std::string_view text) {
    if (Admit()) engine::Log::Error(text);
}

void TableReport::Warning(std::string_view text) {
    if (Admit()) engine::Log::Warning(text);
}

void TableReport::Finish() {
    if (finished_) return;
    finished_ = true;
    if (problems_ > budget_) {
        engine::Log::Error("LoadTable:<" + table_ + "> " + std::to_string(problems_ - budget_) +
                           " more problems not shown");
    }
}

}  // namespace game
