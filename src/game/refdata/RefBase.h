#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/core/EnumNames.h"
#include "game/core/TableText.h"
#include "game/refdata/ParsedTable.h"

namespace game {

// Base of every reference row. A row class names its key column and reads its own columns with
// the typed getters while LoadByLine runs; afterwards the row is plain data.
// Every getter tolerates a bad cell: it gives a default, and logs where a bad cell matters.
class RefBase {
  public:
    RefBase() = default;
    RefBase(const RefBase&) = default;
    RefBase& operator=(const RefBase&) = default;
    virtual ~RefBase() = default;

    virtual std::string_view GetFirstKeyName() const { return "refbase"; }
    // Names the row class in messages.
    virtual std::string_view ClassName() const { return "RefBase"; }

    // Keeps the row and its number, then reads the columns.
    void LoadByLine(const ParsedTable& table, const ParsedRow& row, int line, TableReport& report);
    // Forgets the row being read.
    void ClearData();

    // The row number used in messages (3 for the first row).
    int line() const { return line_; }

  protected:
    virtual void ReadColumns() {}

    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    double GetDouble(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    template <TableEnum E>
    E GetEnum(std::string_view key) const {
        const std::string* cell = Cell(key);
        if (cell == nullptr || cell->empty()) return E{};
        E value{};
        if (TryParse(*cell, value)) return value;
        ReportEnumError(key, EnumTypeName(E{}), *cell);
        return E{};
    }

    // Elements separated by ';', each trimmed; an empty element is the type's default.
    template <class T>
    std::vector<T> GetList(std::string_view key) const {
        std::vector<T> out;
        const std::string* cell = Cell(key);
        if (cell == nullptr || cell->empty()) return out;
        std::string_view rest = *cell;
        while (true) {
            size_t split = rest.find(';');
            std::string_view element = TrimTable(rest.substr(0, split));
            T value{};
            if (!element.empty() && !ReadElement(element, value)) {
                ReportCellError(key, element);
                value = T{};
            }
            out.push_back(std::move(value));
            if (split == std::string_view::npos) break;
            rest.remove_prefix(split + 1);
        }
        return out;
    }

  private:
    // The cell under a column of the current row; logs and gives null when there is none.
    const std::string* Cell(std::string_view key) const;
    void ReportCellError(std::string_view key, std::string_view text) const;
    void ReportEnumError(std::string_view key, std::string_view type, std::string_view text) const;
    void ReportOutOfRange(std::string_view key, std::string_view text) const;

    static bool ReadElement(std::string_view text, int& out) {
        return ReadInt(text, out) == NumberRead::Ok;
    }
    static bool ReadElement(std::string_view text, float& out) {
        return ReadFloat(text, out) == NumberRead::Ok;
    }
    static bool ReadElement(std::string_view text, double& out) {
        return ReadDouble(text, out) == NumberRead::Ok;
    }
    static bool ReadElement(std::string_view text, bool& out) {
        auto value = ReadBool(text);
        if (value) out = *value;
        return value.has_value();
    }
    static bool ReadElement(std::string_view text, std::string& out) {
        out = std::string(text);
        return true;
    }
    template <TableEnum E>
    static bool ReadElement(std::string_view text, E& out) {
        return TryParse(text, out);
    }

    const ParsedTable* table_ = nullptr;
    const ParsedRow* row_ = nullptr;
    TableReport* report_ = nullptr;
    int line_ = 0;
};

}  // namespace game
