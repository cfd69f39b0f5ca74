#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One row as the parser leaves it: the first cell exactly as written (the row's identity in the
// parsed table) and one trimmed cell per column, empty where the line was short.
struct ParsedRow {
    std::string key;
    std::vector<std::string> cells;
};

// A table after the text stage: column names and rows in file order, unique by first cell.
struct ParsedTable {
    std::string name;
    std::vector<std::string> fields;
    std::vector<ParsedRow> rows;

    // Position of a column, or -1. With repeated names the first column counts.
    int ColumnIndex(std::string_view column) const;
    // The cell of a row under a column, or null when the table has no such column.
    const std::string* Cell(const ParsedRow& row, std::string_view column) const;
    const ParsedRow* FindRow(std::string_view key) const;

    std::map<std::string, size_t, std::less<>> rowIndex;  // first cell -> position in rows
};

// Collects the problems of loading one table and writes them to the log. A broken file (binary
// data, a table pasted into the wrong asset) could produce a line per row and column; past a
// budget the rest is counted and summed up in one line instead.
class TableReport {
  public:
    explicit TableReport(std::string table, int budget = 40);
    ~TableReport();
    TableReport(const TableReport&) = delete;
    TableReport& operator=(const TableReport&) = delete;

    const std::string& table() const { return table_; }
    void Error(std::string_view text);
    void Warning(std::string_view text);
    int problems() const { return problems_; }
    // Logs the summary of suppressed lines, once.
    void Finish();

  private:
    bool Admit();

    std::string table_;
    int budget_;
    int problems_ = 0;
    bool finished_ = false;
};

}  // namespace game
