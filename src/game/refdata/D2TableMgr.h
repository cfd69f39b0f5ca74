#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "game/core/TableText.h"
#include "game/refdata/ParsedTable.h"
#include "game/refdata/RefTable.h"

namespace game {

// The two stages of reading a reference table: text to named cells, then cells to row objects.
//
// Text format: lines split at line feeds (empty pieces dropped); line 1 is free text, line 2 the
// tab-separated column names, line 3 on the rows. A line that is blank after trimming is skipped
// but keeps its number. Cells are split at tabs, with no quoting; the first cell names the row.
class D2TableMgr {
  public:
    // The line numbers the game always uses.
    static constexpr int kFieldLine = 2;
    static constexpr int kContentLine = 3;

    // An empty table when there is no asset.
    static ParsedTable LoadTable(const std::optional<std::string>& asset, std::string_view name,
                                 int fieldLine, int contentLine, TableReport& report);

    static ParsedTable LoadTableByText(std::string_view tableName, std::string_view tableText,
                                       int fieldLine, int contentLine, TableReport& report);
    // The same, reporting straight to the log.
    static ParsedTable LoadTableByText(std::string_view tableName, std::string_view tableText,
                                       int fieldLine = kFieldLine, int contentLine = kContentLine);

    // Converts every row into the cache, in table order. A row that cannot be converted is
    // logged and skipped.
    template <class K, class Row>
    static bool LoadByTable(RefTable<K, Row>& cache, const ParsedTable& table,
                            TableReport& report) {
        int line = kContentLine;
        for (const ParsedRow& row : table.rows)
            LoadGenericLineBySelf(cache, table, row, line++, report);
        return true;
    }

    template <class K, class Row>
    static void LoadGenericLineBySelf(RefTable<K, Row>& cache, const ParsedTable& table,
                                      const ParsedRow& row, int line, TableReport& report) {
        try {
            auto ref = std::make_unique<Row>();
            std::string_view keyName = ref->GetFirstKeyName();
            K key = ReadKey<K>(table.Cell(row, keyName), keyName, table.name, line, report);
            ref->LoadByLine(table, row, line, report);
            ref->ClearData();
            if (cache.Put(key, std::move(ref))) {
                report.Warning(
                    fmt::format("{0} row {1}: key {2} was already loaded; this row "
                                "replaces the earlier one",
                                table.name, line, KeyText(key)));
            }
        } catch (const std::exception& e) {
            report.Error(e.what());
            report.Error(fmt::format("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行",
                                     table.name, line));
        }
    }

  private:
    template <class K>
    static K ReadKey(const std::string* cell, std::string_view keyName, std::string_view table,
                     int line, TableReport& report) {
        if constexpr (std::is_same_v<K, int>) {
            int key = 0;
            if (cell == nullptr) {
                report.Warning(fmt::format("{0} row {1}: no key column {2}; key read as 0", table,
                                           line, keyName));
            } else if (ReadInt(*cell, key) != NumberRead::Ok) {
                report.Warning(
                    fmt::format("{0} row {1}: key {2} \"{3}\" is not a whole number; "
                                "key read as 0",
                                table, line, keyName, ClipForLog(*cell)));
                key = 0;
            }
            return key;
        } else {
            static_assert(std::is_same_v<K, std::string>, "keys are int or text");
            if (cell == nullptr) {
                report.Warning(fmt::format("{0} row {1}: no key column {2}; key read as empty",
                                           table, line, keyName));
                return std::string();
            }
            return *cell;
        }
    }

    static std::string KeyText(int key) { return std::to_string(key); }
    static std::string KeyText(const std::string& key) { return "\"" + ClipForLog(key) + "\""; }
};

}  // namespace game
