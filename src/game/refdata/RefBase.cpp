/*
 * Turns the text cells of one row into typed values for the row classes. LoadByLine sets the
 * current table, row and report, then calls the virtual ReadColumns, whose getters all fetch their
 * text through Cell. ClearData ends that state, so the getters are only useful between the two
 * calls. Problems go to the table's report while there is one, and straight to the log otherwise.
 */
#include "game/refdata/RefBase.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace game {

void RefBase::LoadByLine(const ParsedTable& table, const ParsedRow& row, int line,
                         TableReport& report) {
    // Borrowed pointers, set before ReadColumns because the getters work through them; table, row
    // and report must outlive the read.
    table_ = &table;
    row_ = &row;
    report_ = &report;
    line_ = line;
    ReadColumns();
}

// The line number is kept, so line() still answers after loading.
void RefBase::ClearData() {
    table_ = nullptr;
    row_ = nullptr;
    report_ = nullptr;
}

// Null means no current row or no such cell, and is logged here, so the getters add no message of
// their own. An empty cell is not null and goes unreported.
const std::string* RefBase::Cell(std::string_view key) const {
    const std::string* cell =
        (table_ != nullptr && row_ != nullptr) ? table_->Cell(*row_, key) : nullptr;
    if (cell == nullptr) ReportCellError(key, "");
    return cell;
}

void RefBase::ReportCellError(std::string_view key, std::string_view text) const {
    std::string line = fmt::format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", ClassName(), line_,
                                   key, ClipForLog(text));
    if (report_ != nullptr)
        report_->Error(line);
    else
        engine::Log::Error(line);
}

void RefBase::ReportEnumError(std::string_view key, std::string_view type,
                              std::string_view text) const {
    std::string line = fmt::format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值",
                                   key, type, ClipForLog(text));
    if (report_ != nullptr)
        report_->Error(line);
    else
        engine::Log::Error(line);
}

void RefBase::ReportOutOfRange(std::string_view key, std::string_view text) const {
    std::string line = fmt::format("{0} row {1} column {2}: {3} is out of range, read as 0",
                                   ClassName(), line_, key, ClipForLog(text));
    if (report_ != nullptr)
        report_->Warning(line);
    else
        engine::Log::Warning(line);
}

int RefBase::GetInt(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (cell == nullptr || cell->empty()) return 0;
    int value = 0;
    NumberRead read = ReadInt(*cell, value);
    // Only an out-of-range number is logged; other text that fails to read becomes 0 without a
    // message.
    if (read == NumberRead::OutOfRange) ReportOutOfRange(key, *cell);
    return read == NumberRead::Ok ? value : 0;
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (cell == nullptr || cell->empty()) return 0.0f;
    float value = 0.0f;
    NumberRead read = ReadFloat(*cell, value);
    if (read == NumberRead::OutOfRange) ReportOutOfRange(key, *cell);
    return read == NumberRead::Ok ? value : 0.0f;
}

double RefBase::GetDouble(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (cell == nullptr || cell->empty()) return 0.0;
    double value = 0.0;
    NumberRead read = ReadDouble(*cell, value);
    if (read == NumberRead::OutOfRange) ReportOutOfRange(key, *cell);
    return read == NumberRead::Ok ? value : 0.0;
}

bool RefBase::GetBool(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (cell == nullptr || cell->empty()) return false;
    auto value = ReadBool(*cell);
    // Unlike the number getters, this logs text that cannot be read before falling back to false.
    if (!value) {
        ReportCellError(key, *cell);
        return false;
    }
    return *value;
}

std::string RefBase::GetString(std::string_view key) const {
    const std::string* cell = Cell(key);
    return cell == nullptr ? std::string() : *cell;
}

}  // namespace game
