/*
 * Turns tab-separated text into a ParsedTable: one line names the columns, and the lines from
 * contentLine on become rows, each found through rowIndex by its first cell. A bad row is reported
 * and skipped, while content that arrives before any column names ends the parse. The other entry
 * points all lead to the last overload.
 */
#include "game/refdata/D2TableMgr.h"

#include <vector>

namespace game {

namespace {
// Empty cells are kept so that positions still match columns: "a\t\tb" gives three cells. The
// views point into the text of line, which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}
}  // namespace

ParsedTable D2TableMgr::LoadTable(const std::optional<std::string>& asset, std::string_view name,
                                  int fieldLine, int contentLine, TableReport& report) {
    // A missing asset gives an empty table that still carries its name, and adds no error to the
    // report.
    if (!asset) {
        ParsedTable empty;
        empty.name = std::string(name);
        return empty;
    }
    return LoadTableByText(name, *asset, fieldLine, contentLine, report);
}

ParsedTable D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText,
                                        int fieldLine, int contentLine) {
    TableReport report{std::string(tableName)};
    return LoadTableByText(tableName, tableText, fieldLine, contentLine, report);
}

ParsedTable D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText,
                                        int fieldLine, int contentLine, TableReport& report) {
    ParsedTable table;
    table.name = std::string(tableName);
    std::string_view text = tableText;
    // Editors on some systems start files with a byte-order mark; it is not part of line 1.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    bool haveFields = false;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // A CR LF file reads as its LF twin: "\r" alone is an empty piece, and no key keeps it.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;  // empty pieces do not count as lines
        ++lineNumber;
        // Such a line has already been counted, unlike an empty one, so it still moves the numbers
        // of the lines after it.
        if (TrimTable(line).empty()) continue;

        if (lineNumber == fieldLine) {
            std::vector<std::string_view> names = SplitTabs(line);
            if (names.empty()) {
                report.Error(fmt::format("ParseTable fieldCnt <= 0, name:{0}", tableName));
                return table;
            }
            table.fields.clear();
            for (std::string_view name : names) {
                std::string trimmed(TrimTable(name));
                if (!trimmed.empty() && table.ColumnIndex(trimmed) >= 0) {
                    report.Error(
                        fmt::format("ParseTable repeated column {0}, name:{1}; the first "
                                    "one is read",
                                    ClipForLog(trimmed), tableName));
                }
                // A repeated name is pushed all the same; dropping it would shift every later
                // column against its cells.
                table.fields.push_back(std::move(trimmed));
            }
            haveFields = true;
            continue;
        }
        if (lineNumber < contentLine) continue;

        // The names line must therefore come before the first content line that is not blank.
        if (!haveFields) {
            report.Error(fmt::format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}",
                                     fieldLine, tableName));
            return table;
        }
        std::vector<std::string_view> cells = SplitTabs(line);
        // A line without a tab is treated as blank only when the table has several columns; in a
        // one-column table it is a normal row.
        if (cells.size() == 1 && table.fields.size() > 1) {
            report.Error(fmt::format("这是一个空行,表:{0} , 行:{1}", tableName, lineNumber));
            continue;
        }
        ParsedRow row;
        // The key is taken untrimmed, unlike the cells, so a lookup has to match its spaces too.
        row.key = std::string(cells.front());
        if (table.rowIndex.contains(row.key)) {
            report.Error(
                fmt::format("An item with the same key has already been added. name:{0}, "
                            "key:{1}, line:{2}",
                            tableName, ClipForLog(row.key), lineNumber));
            continue;
        }
        row.cells.reserve(table.fields.size());
        // Every row gets exactly one cell per column: with 4 columns, a line of 2 cells is filled
        // up with 2 empty ones, and a line of 6 loses its last 2.
        for (size_t i = 0; i < table.fields.size(); ++i)
            row.cells.emplace_back(i < cells.size() ? TrimTable(cells[i]) : std::string_view());
        // Before the push, rows.size() is the position this row is about to take; the key is also
        // copied here, before the row is moved away.
        table.rowIndex.emplace(row.key, table.rows.size());
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace game
