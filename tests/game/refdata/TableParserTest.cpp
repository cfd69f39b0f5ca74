/*
 * Pins down the text format of the tables: one comment line, one line of column names, then rows
 * of cells split by tabs. A list of small texts is run through the parser, and the columns, keys,
 * cells and log output are compared with what each case expects. Two further tests feed it very
 * long lines and random bytes, where the point is that reading ends and the log stays short and
 * printable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/refdata/D2TableMgr.h"
#include "game/refdata/RefTestSupport.h"

namespace game {
namespace {

// The key is the first cell as written, while the cells are trimmed. The two can differ, as in "
// 1" against "1".
struct Row {
    std::string key;
    std::vector<std::string> cells;
};

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<std::string> fields;
    std::vector<Row> rows;
    const char* log;  // a line the parse must write; nullptr: it must write none
};

// The list is built on the first call, so it is ready whenever the test framework asks for it,
// whatever the order in which globals are set up.
const std::vector<ParseCase>& ParseCases() {
    static const std::vector<ParseCase> cases = {
        {"comment, names, rows",
         "What this table holds.\nA\tB\tC\n1\tx\ty\n2\tp\tq\n",
         {"A", "B", "C"},
         {{"1", {"1", "x", "y"}}, {"2", {"2", "p", "q"}}},
         nullptr},
        {"names on line 1 make the first row the names",
         "A\tB\n1\tx\n2\ty\n",
         {"1", "x"},
         {{"2", {"2", "y"}}},
         nullptr},
        {"an empty line is dropped without a number",
         "d\nA\tB\n1\tx\n\n2\n",
         {"A", "B"},
         {{"1", {"1", "x"}}},
         "这是一个空行,表:t , 行:4"},
        {"a line of blanks is skipped but counted",
         "d\nA\tB\n1\tx\n   \n2\n",
         {"A", "B"},
         {{"1", {"1", "x"}}},
         "这是一个空行,表:t , 行:5"},
        {"two tabs make an empty cell",
         "d\nA\tB\tC\n7\t\tx\n",
         {"A", "B", "C"},
         {{"7", {"7", "", "x"}}},
         nullptr},
        {"a short line gets empty cells",
         "d\nA\tB\tC\n7\tx\n",
         {"A", "B", "C"},
         {{"7", {"7", "x", ""}}},
         nullptr},
        {"cells past the last column are ignored",
         "d\nA\tB\n7\ta\tb\tc\n",
         {"A", "B"},
         {{"7", {"7", "a"}}},
         nullptr},
        {"the first of two equal keys wins",
         "d\nA\tB\n1\tfirst\n1\tsecond\n2\tother\n",
         {"A", "B"},
         {{"1", {"1", "first"}}, {"2", {"2", "other"}}},
         "key:1, line:4"},
        {"CR LF line ends read the same",
         "d\r\nA\tB\r\n1\tx\r\n",
         {"A", "B"},
         {{"1", {"1", "x"}}},
         nullptr},
        {"CR LF: an empty line above the names does not count",
         "d\r\n\r\nA\tB\r\n1\tx\r\n",
         {"A", "B"},
         {{"1", {"1", "x"}}},
         nullptr},
        {"CR LF: an empty line between rows keeps later line numbers",
         "d\r\nA\tB\r\n\r\n1\tx\r\n2\r\n",
         {"A", "B"},
         {{"1", {"1", "x"}}},
         "这是一个空行,表:t , 行:4"},
        {"CR LF: a line of blanks is skipped but counted",
         "d\r\nA\tB\r\n  \r\n1\tx\r\n2\r\n",
         {"A", "B"},
         {{"1", {"1", "x"}}},
         "这是一个空行,表:t , 行:5"},
        {"CR LF: one column keys carry no CR",
         "d\r\nKey\r\nhello\r\n",
         {"Key"},
         {{"hello", {"hello"}}},
         nullptr},
        {"keys are compared untrimmed, cells are trimmed",
         "d\nA\tB\n 1\tx \n1\ty\n",
         {"A", "B"},
         {{" 1", {"1", "x"}}, {"1", {"1", "y"}}},
         nullptr},
        {"column names are trimmed",
         "d\n A \t B\r\n1\tx\n",
         {"A", "B"},
         {{"1", {"1", "x"}}},
         nullptr},
        {"rows before any names",
         "d\n \t \n1\tx\n",
         {},
         {},
         "ParseTable fieldCnt null(fieldLine: 2), name: t"},
        {"a repeated column name is reported",
         "d\nA\tA\n1\tx\n",
         {"A", "A"},
         {{"1", {"1", "x"}}},
         "ParseTable repeated column A, name:t"},
        {"one column: single cells are rows",
         "d\nKey\nhello\nworld\n",
         {"Key"},
         {{"hello", {"hello"}}, {"world", {"world"}}},
         nullptr},
        {"empty text", "", {}, {}, nullptr},
        {"only the comment line", "just a comment", {}, {}, nullptr},
    };
    return cases;
}

class TableParser : public testing::LogFixture, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(TableParser, SplitsLinesAndCellsAsTheFormatSays) {
    const ParseCase& c = GetParam();
    ParsedTable table = D2TableMgr::LoadTableByText("t", c.text);
    EXPECT_EQ(table.fields, c.fields);
    // The loop below indexes table.rows by the expected count, so a different size must end the
    // test here.
    ASSERT_EQ(table.rows.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(table.rows[i].key, c.rows[i].key) << "row " << i;
        EXPECT_EQ(table.rows[i].cells, c.rows[i].cells) << "row " << i;
    }
    // Where a line is expected, other warnings may appear beside it. Only the cases with nullptr
    // demand silence.
    if (c.log != nullptr) {
        EXPECT_TRUE(Logged(c.log)) << "expected the line: " << c.log;
    } else {
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(Problems().empty()) << Problems().front();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableParser, ::testing::ValuesIn(ParseCases()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so other
                             // characters are replaced: "CR LF: one" becomes "CR_LF__one". Two
                             // case names must still differ after that.
                             std::string name;
                             // isalnum is undefined for negative values, which a plain char can
                             // have, hence the cast.
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

using TableParserLimits = testing::LogFixture;

TEST_F(TableParserLimits, HugeLinesAreReadAndQuotedShortInTheLog) {
    std::string huge(10 * 1024 * 1024, 'x');
    std::string text = "d\nA\tB\n1\tok\n" + huge + "\n" + huge + "\tcell\n" + huge + "\tagain\n";
    ParsedTable table = D2TableMgr::LoadTableByText("big", text);

    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[1].key.size(), huge.size());
    EXPECT_EQ(table.rows[1].cells[1], "cell");
    EXPECT_TRUE(Logged("这是一个空行,表:big , 行:4"));
    EXPECT_TRUE(Logged("line:6"));  // the repeated 10 MB key
    for (const auto& line : Lines()) EXPECT_LT(line.text.size(), 400u);
}

TEST_F(TableParserLimits, BinaryGarbageEndsWithABoundedReport) {
    std::mt19937 random(7);
    std::string garbage = "d\nA\tB\tC\n";
    for (int i = 0; i < 256 * 1024; ++i) garbage += static_cast<char>(random() & 0xFF);
    {
        // The report lives only inside this block, so it is finished before the log lines are
        // counted.
        TableReport report("junk");
        D2TableMgr::LoadTableByText("junk", garbage, 2, 3, report);
        // More than 40 problems must have been found, or the limit of 41 lines below would prove
        // nothing.
        EXPECT_GT(report.problems(), 40);
    }
    // Forty lines, then one line that counts the rest.
    EXPECT_LE(Problems().size(), 41u);
    EXPECT_TRUE(Logged("more problems not shown"));
    // Control characters from the input must not reach the log. The cast matters because bytes of
    // Chinese text would be negative as signed chars and fail the comparison.
    for (const auto& line : Lines())
        for (char c : line.text) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line.text;
}

}  // namespace
}  // namespace game
