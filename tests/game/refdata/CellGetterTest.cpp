/*
 * Feeds single table cells through the typed getters of RefBase and compares the result, and any
 * log line, with a table of expectations. A small text table is parsed by D2TableMgr, one row is
 * loaded into RefProbe, and Read picks the getter by name and turns its result into text. In the
 * cases here a bad cell does not throw: the getter returns a default, with or without a log line
 * depending on the type and the kind of mistake.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/refdata/D2TableMgr.h"
#include "game/refdata/RefBase.h"
#include "game/refdata/RefTestSupport.h"
#include "game/refdata/RewardType.h"

namespace game {
namespace {

// A row class that reads nothing itself, so a test can call each getter on one cell.
class RefProbe : public RefBase {
  public:
    // Appears in the log lines the cases expect, such as "RefProbe row 3 column Value", so
    // changing it means changing them.
    std::string_view ClassName() const override { return "RefProbe"; }
    std::string_view GetFirstKeyName() const override { return "Key"; }

    // The getter named by kind, on the column, as text.
    std::string Read(std::string_view kind, std::string_view column) const {
        // Results of different types become text so that one case table can hold them all. Strings
        // get brackets to make trimmed blanks and an empty result visible.
        if (kind == "Int") return std::to_string(GetInt(column));
        if (kind == "Float") return fmt::format("{}", GetFloat(column));
        if (kind == "Double") return fmt::format("{}", GetDouble(column));
        if (kind == "Bool") return GetBool(column) ? "true" : "false";
        if (kind == "String") return "[" + GetString(column) + "]";
        if (kind == "Enum") return std::string(ToString(GetEnum<RewardType>(column)));
        if (kind == "IntList") return fmt::format("{}", fmt::join(GetList<int>(column), ","));
        if (kind == "EnumList") {
            std::vector<std::string_view> names;
            for (RewardType t : GetList<RewardType>(column)) names.push_back(ToString(t));
            return fmt::format("{}", fmt::join(names, ","));
        }
        // No case expects "?", so a mistyped kind in the table fails its test.
        return "?";
    }
};

// One cell and its expected outcome; every entry becomes a test of its own through
// INSTANTIATE_TEST_SUITE_P.
struct CellCase {
    const char* kind;
    const char* cell;
    const char* expected;
    const char* log;  // the line the read must write; nullptr: none
};

// Each cell sits in row 3 of a table whose second column is named Value.
const std::vector<CellCase>& CellCases() {
    // Text that is no number gives 0 silently for Int and Float, while a number too large for the
    // type gives 0 and a log line. Bool, Enum and list elements do report bad text. An enum cell
    // may hold a name in any case or a number, so "3" reads as Coin, but "9" has no member and
    // falls back to Diamond. In a list an empty element counts as 0, so "1; 2;;3" has four
    // entries, whereas an empty cell has none.
    static const std::vector<CellCase> cases = {
        {"Int", "42", "42", nullptr},
        {"Int", "-7", "-7", nullptr},
        {"Int", "+5", "5", nullptr},
        {"Int", "", "0", nullptr},
        {"Int", "1.5", "0", nullptr},
        {"Int", "12abc", "0", nullptr},
        {"Int", "0x10", "0", nullptr},
        {"Int", "--1", "0", nullptr},
        {"Int", "+-1", "0", nullptr},
        {"Int", "99999999999", "0", "RefProbe row 3 column Value: 99999999999 is out of range"},
        {"Float", "1.5", "1.5", nullptr},
        {"Float", "-2.25e1", "-22.5", nullptr},
        {"Float", ".5", "0.5", nullptr},
        {"Float", "1,5", "0", nullptr},  // one culture: "," is not a decimal point
        {"Float", "1e39", "0", "RefProbe row 3 column Value: 1e39 is out of range"},
        {"Float", "nan", "0", "column Value: nan is out of range"},
        {"Float", "inf", "0", "column Value: inf is out of range"},
        {"Double", "3.14159", "3.14159", nullptr},
        {"Double", "1e300", "1e+300", nullptr},
        {"Double", "1e400", "0", "column Value: 1e400 is out of range"},
        {"Double", "1500000000000000", "1500000000000000", nullptr},
        {"Bool", "True", "true", nullptr},
        {"Bool", "TRUE", "true", nullptr},
        {"Bool", "false", "false", nullptr},
        {"Bool", "", "false", nullptr},
        {"Bool", "yes", "false", "表\"RefProbe\"：第3行第Value列数据填写错误: yes"},
        {"Bool", "1", "false", "表\"RefProbe\"：第3行第Value列数据填写错误: 1"},
        {"String", "  spaced out  ", "[spaced out]", nullptr},
        {"String", "", "[]", nullptr},
        {"Enum", "Coin", "Coin", nullptr},
        {"Enum", "autocollect", "AutoCollect", nullptr},
        {"Enum", "DOUBLEEXP", "DoubleExp", nullptr},
        {"Enum", "3", "Coin", nullptr},
        {"Enum", "", "Diamond", nullptr},
        {"Enum", "Gold", "Diamond",
         "字段名Value:填写错误 RewardType枚举不存在Gold这个值, 将返回一个默认值"},
        {"Enum", "9", "Diamond", "RewardType枚举不存在9这个值"},
        {"IntList", "1; 2;;3", "1,2,0,3", nullptr},
        {"IntList", "", "", nullptr},
        {"IntList", "4;x", "4,0", "表\"RefProbe\"：第3行第Value列数据填写错误: x"},
        {"EnumList", "coin; Diamond", "Coin,Diamond", nullptr},
    };
    return cases;
}

class CellGetter : public testing::LogFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CellGetter, ReadsTheCellOrLogsAndDefaults) {
    const CellCase& c = GetParam();
    // Line one is the table name, line two the header and line three the row, whose second cell is
    // the one under test.
    ParsedTable table =
        D2TableMgr::LoadTableByText("probe", std::string("probe\nKey\tValue\n1\t") + c.cell + "\n");
    // Has to stop the test on failure, because rows[0] is used right after.
    ASSERT_EQ(table.rows.size(), 1u);
    TableReport report("probe");
    RefProbe probe;
    // The 3 is the row number quoted in log lines, and it matches the row's place in the text
    // above.
    probe.LoadByLine(table, table.rows[0], 3, report);
    EXPECT_EQ(probe.Read(c.kind, "Value"), c.expected) << c.kind << " of \"" << c.cell << "\"";
    probe.ClearData();
    if (c.log != nullptr) {
        EXPECT_TRUE(Logged(c.log)) << "expected the line: " << c.log;
    } else {
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(Problems().empty()) << Problems().front();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CellGetter, ::testing::ValuesIn(CellCases()));

// The pair is the getter's kind and the default expected as text.
class MissingColumn : public testing::LogFixture,
                      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(MissingColumn, LogsTheRowAndColumnAndGivesTheDefault) {
    ParsedTable table = D2TableMgr::LoadTableByText("probe", "probe\nKey\tValue\n1\t2\n");
    TableReport report("probe");
    RefProbe probe;
    // The row is the third line of the text but is loaded as 7, and the log says 7, so the number
    // comes from this argument and not from the table.
    probe.LoadByLine(table, table.rows[0], 7, report);
    // A column that does not exist is logged for every kind listed, including Int and String,
    // which accept an empty cell silently. The message ends after the colon because there is no
    // cell text to quote.
    EXPECT_EQ(probe.Read(GetParam().first, "Nope"), GetParam().second);
    EXPECT_TRUE(Logged("表\"RefProbe\"：第7行第Nope列数据填写错误: "));
}

INSTANTIATE_TEST_SUITE_P(EveryGetter, MissingColumn,
                         ::testing::Values(std::pair{"Int", "0"}, std::pair{"Float", "0"},
                                           std::pair{"Double", "0"}, std::pair{"Bool", "false"},
                                           std::pair{"String", "[]"}, std::pair{"Enum", "Diamond"},
                                           std::pair{"IntList", ""}));

}  // namespace
}  // namespace game
