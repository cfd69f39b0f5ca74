/*
 * Checks how balance tables get from text files into the manager's caches, and what the log says
 * when a file is missing, empty, damaged or loaded twice. A typical test writes small tables into
 * a scratch folder, calls Load, then compares rows and lookups with the captured log lines. Tables
 * must be written before Load, and tests that expect a silent lookup clear the log after it,
 * because loading itself leaves messages. One test loads the shipped asset folder instead and
 * accepts nothing but Info lines.
 */
#include "game/refdata/RefDataMgr.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "game/refdata/RefTestSupport.h"

namespace game {
namespace {

// The order is part of the test: it is compared with the order of the start lines in the log. The
// names also serve as the file names under refdata/.
const char* const kTables[] = {"units",    "language", "chicken", "worker",
                               "research", "coop",     "task",    "spin"};

class RefDataLoad : public testing::LogFixture {
  protected:
    // The Assets object lives only for this call, so whatever the tests read from refs_ afterwards
    // must not depend on it. Calling Load twice on the same refs_ is allowed and merges.
    void Load() {
        engine::Assets assets(scratch_.root());
        refs_.InitBasic(assets);
    }
    // The messages after loading, without the start and end lines every table writes.
    std::vector<std::string> ProblemsAbout(std::string_view table) {
        // The match is a plain, case-sensitive substring search. Passing "esearch" therefore
        // catches lines that say "research" as well as lines that say "RefResearch".
        std::vector<std::string> out;
        for (const std::string& line : Problems())
            if (line.find(table) != std::string::npos) out.push_back(line);
        return out;
    }

    // The base class is built first and destroyed last, so the world and its log exist for as long
    // as the folder and the manager do.
    testing::ScratchAssets scratch_;
    RefDataMgr refs_;
};

TEST(RefDataShipped, EveryTableLoadsWithoutAWarningOrError) {
    engine::World world(engine::WorldOptions::Quiet());
    // Capturing has to start before InitBasic, or the lines the loop below inspects would be lost.
    world.log().StartCapture();
    engine::Assets assets(HATCHERY_TEST_ASSET_DIR);
    RefDataMgr refs;
    refs.InitBasic(assets);

    for (const auto& line : world.log().Captured())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    // The count must be back at 0 once InitBasic returns. The test with missing tables expects the
    // same, so a failed load has to be counted as finished too.
    EXPECT_EQ(refs.pendings(), 0);
    EXPECT_EQ(refs.Chickens().Size(), 20u);
    EXPECT_FALSE(refs.Coops().Empty());
    EXPECT_FALSE(refs.Research().Empty());
    EXPECT_FALSE(refs.Workers().Empty());
    EXPECT_FALSE(refs.Tasks().Empty());
    EXPECT_EQ(refs.Spins().Size(), 8u);
    EXPECT_FALSE(refs.Units().Empty());
    EXPECT_FALSE(refs.Languages().Empty());
    EXPECT_TRUE(world.log().CapturedContains("LoadTable:<chicken> end !!! cnt:20"));
}

TEST_F(RefDataLoad, LoadsTheTablesInTheFixedOrder) {
    Load();
    std::vector<std::string> starts;
    // The prefix "LoadTable:<" and the suffix "> start ..." are 11 characters each, hence the two
    // 11s. For "units" the line has 27 characters, and 27 - 11 - 11 leaves the 5 of the name.
    for (const auto& line : Lines())
        if (line.text.starts_with("LoadTable:<") && line.text.ends_with("> start ..."))
            starts.push_back(line.text.substr(11, line.text.size() - 11 - 11));
    EXPECT_EQ(starts, std::vector<std::string>(std::begin(kTables), std::end(kTables)));
}

TEST_F(RefDataLoad, MissingTablesAreReportedAndLeftEmpty) {
    Load();
    for (const char* table : kTables) {
        EXPECT_TRUE(Logged(std::string("Failed Load_RefData from refdata/") + table)) << table;
        EXPECT_TRUE(Logged(std::string("LoadTable:<") + table + "> end !!! cnt:0")) << table;
    }
    EXPECT_EQ(refs_.pendings(), 0);
    EXPECT_EQ(refs_.GetChicken(1), nullptr);
    EXPECT_TRUE(Logged("RefDataMgr: chicken table has no row for type 1, 2, 3"));
    EXPECT_TRUE(Logged("coop table has no row"));
    // The lookup has to run before the next check, since the failed lookup is what writes the
    // "error RefWorker" line.
    EXPECT_EQ(refs_.GetWorker(0), nullptr);
    EXPECT_TRUE(Logged("error RefWorker key:0"));
}

// A file that exists but holds nothing is a different case from a missing one: it gets its own
// message and not the "Failed" line.
TEST_F(RefDataLoad, AnEmptyTableIsReported) {
    scratch_.Write("units", "");
    Load();
    EXPECT_TRUE(Logged("LoadTable:<units> has no rows"));
    EXPECT_FALSE(Logged("Failed Load_RefData from refdata/units"));
}

TEST_F(RefDataLoad, BinaryGarbageKeepsTheValidRowsBeforeItWithoutFlooding) {
    std::string text =
        "Research.\nId\tIndex\tResearchItem\tMaxLevel\tBaseCost\tCostAdd\tIcon\tTittle\t"
        "GainPerLevel\tUsePercent\tContent\n"
        "1\t1\tEggValue\t10\t100\t1.5\ticon\tFeed\t0.05\tTrue\t+{0}%\n"
        "2\t2\tLayingRate\t10\t100\t1.5\ticon\tNests\t0.05\tTrue\t+{0}%\n";
    // The fixed seed makes the half megabyte of noise the same on each run, so a failure can be
    // reproduced.
    std::mt19937 random(11);
    for (int i = 0; i < 512 * 1024; ++i) text += static_cast<char>(random() & 0xFF);
    scratch_.Write("research", text);
    Load();
    ASSERT_NE(refs_.GetResearch(1), nullptr);
    EXPECT_EQ(refs_.GetResearch(1)->Tittle, "Feed");
    EXPECT_EQ(refs_.GetResearch(2)->ResearchItem, EnumResearchItem::LayingRate);
    EXPECT_TRUE(Logged("LoadTable:<research> end !!!"));
    // Forty lines and a count of the rest for loading, the same again for the checks after it.
    EXPECT_LE(ProblemsAbout("esearch").size(), 82u);
    EXPECT_TRUE(Logged("more problems not shown"));
}

TEST_F(RefDataLoad, AHugeLineIsSkippedAndTheValidRowsStay) {
    std::string text = "Units.\nUnitsID\tPart\n0\tK\n" + std::string(10 * 1024 * 1024, '7') +
                       "\n1\tM\n2\t" + std::string(10 * 1024 * 1024, 'B') + "\n";
    scratch_.Write("units", text);
    Load();
    ASSERT_EQ(refs_.Units().Size(), 3u);
    EXPECT_EQ(refs_.GetUnits(1)->Part, "M");
    EXPECT_EQ(refs_.GetUnits(2)->Part.size(), 10u * 1024 * 1024);
    EXPECT_TRUE(Logged("这是一个空行,表:units , 行:4"));
}

TEST_F(RefDataLoad, RepeatedKeysKeepTheFirstRowAndReportTheOthers) {
    scratch_.Write("worker",
                   "Workers.\nIndex\tId\tName\n1\t0\tAnna\n2\t1\tBert\n1\t5\tCopy\n01\t7\tZero\n");
    Load();
    // The parser drops the second "1"; "01" reaches the cache as key 1 and replaces in place.
    ASSERT_EQ(refs_.Workers().Size(), 2u);
    EXPECT_EQ(refs_.Workers().Keys(), (std::vector<int>{1, 2}));
    EXPECT_EQ(refs_.Workers().At(0).Name, "Zero");
    EXPECT_EQ(refs_.Workers().At(1).Name, "Bert");
    EXPECT_TRUE(Logged("name:worker, key:1, line:5"));
    EXPECT_TRUE(Logged("worker row 5: key 1 was already loaded"));
}

// An unknown name costs the cell, not the row: Luck becomes EggValue, Fly becomes Null and Gems
// becomes Diamond, each with a log line. Letter case does not matter, so "layingrate" and "merge"
// are matched.
TEST_F(RefDataLoad, UnknownEnumerationNamesReadAsTheFirstValueAndTheRowStays) {
    scratch_.Write("research",
                   "Research.\nId\tIndex\tResearchItem\tMaxLevel\tUsePercent\tTittle\n"
                   "1\t1\tLuck\t10\t1\tFirst\n2\t2\tlayingrate\t10\ttrue\tSecond\n");
    scratch_.Write("task",
                   "Tasks.\nIndex\tTaskID\tTaskTarget\tTaskAddWay\tRewardType\n"
                   "1\t1\tFly\tanytime\tCoin\n2\t2\tmerge\tSometimes\tGems\n");
    Load();
    ASSERT_EQ(refs_.Research().Size(), 2u);
    EXPECT_EQ(refs_.GetResearch(1)->ResearchItem, EnumResearchItem::EggValue);
    EXPECT_FALSE(refs_.GetResearch(1)->UsePercent);
    EXPECT_EQ(refs_.GetResearch(2)->ResearchItem, EnumResearchItem::LayingRate);
    EXPECT_TRUE(refs_.GetResearch(2)->UsePercent);
    EXPECT_TRUE(
        Logged("字段名ResearchItem:填写错误 EnumResearchItem枚举不存在Luck这个值, "
               "将返回一个默认值"));
    EXPECT_TRUE(Logged("表\"RefResearch\"：第3行第UsePercent列数据填写错误: 1"));

    ASSERT_EQ(refs_.Tasks().Size(), 2u);
    EXPECT_EQ(refs_.GetTask(1)->TaskTarget, TaskTarget::Null);
    EXPECT_EQ(refs_.GetTask(1)->TaskAddWay, TaskAddWay::AnyTime);
    EXPECT_EQ(refs_.GetTask(2)->TaskTarget, TaskTarget::Merge);
    EXPECT_EQ(refs_.GetTask(2)->RewardType, RewardType::Diamond);
    EXPECT_TRUE(Logged("TaskAddWay枚举不存在Sometimes这个值"));
    EXPECT_TRUE(Logged("RewardType枚举不存在Gems这个值"));
    // This line comes from a check of the loaded values, as Null is only there because Fly was not
    // recognised.
    EXPECT_TRUE(Logged("task 1: target Null is never counted"));
}

TEST_F(RefDataLoad, ShortRowsAndBadNumbersKeepTheirRowWithDefaults) {
    std::string chicken =
        "Chickens.\nIndex\tType\tMaxLevel\tBaseUpgradeCost\tUpgradeCostAdd\tHatchCost\t"
        "EggValueAdd\tBaseEggValue\tLayEggTime\n";
    for (int type = 1; type <= 20; ++type)
        chicken +=
            std::to_string(type) + "\t" + std::to_string(type) + "\t100\t5\t1.1\t50\t1\t10\t5\n";
    chicken += "21\t3\n";                                      // too few cells, a second type 3
    chicken += "oops\t22\t100\t5\t1.1\t12k\t1\t10\t5\n";       // key and cost do not parse
    chicken += "23\t23\t99999999999\t5\t1.1\t50\t1\t10\t5\n";  // out of range for an int
    scratch_.Write("chicken", chicken);
    Load();

    ASSERT_EQ(refs_.Chickens().Size(), 23u);
    const RefChicken* shortRow = refs_.Chickens().Find(21);
    ASSERT_NE(shortRow, nullptr);
    EXPECT_EQ(shortRow->MaxLevel, 0);
    EXPECT_EQ(shortRow->HatchCost, 0.0);
    EXPECT_EQ(refs_.GetChicken(3)->Index, 3);  // the first row of a type wins
    // "oops" is not a number, so the row is stored under key 0 and must be looked up there.
    const RefChicken* badKey = refs_.Chickens().Find(0);
    ASSERT_NE(badKey, nullptr);
    EXPECT_EQ(badKey->Type, 22);
    EXPECT_EQ(badKey->HatchCost, 0.0);
    EXPECT_TRUE(Logged("chicken row 24: key Index \"oops\" is not a whole number"));
    EXPECT_TRUE(Logged("RefChicken row 25 column MaxLevel: 99999999999 is out of range"));
    // Only the short row can cause this: Index 21 also has type 3 but no MaxLevel or LayEggTime,
    // while the row with Index 3 has 100 and 5.
    EXPECT_TRUE(Logged("chicken type 3: MaxLevel and LayEggTime must be above 0"));
}

TEST_F(RefDataLoad, FailedKeyLookupsNameTheRowClassAndKey) {
    scratch_.Write("spin", "Spin.\nIndex\tRewardType\tValue\tProbability\n1\tCoin\t60\t1\n");
    scratch_.Write("task", "Tasks.\nIndex\tTaskID\n4\t4\n");
    scratch_.Write("units", "Units.\nUnitsID\tPart\n0\tK\n");
    Load();
    // Dropping the messages of the load lets the empty Problems() below prove that the two
    // successful lookups wrote nothing.
    ClearLog();
    EXPECT_NE(refs_.GetSpin(1), nullptr);
    EXPECT_NE(refs_.GetTask(4), nullptr);
    EXPECT_TRUE(Problems().empty());
    EXPECT_EQ(refs_.GetSpin(2), nullptr);
    EXPECT_EQ(refs_.GetTask(99), nullptr);
    EXPECT_EQ(refs_.GetUnits(-1), nullptr);
    EXPECT_TRUE(Logged("error RefSpin key:2"));
    EXPECT_TRUE(Logged("error RefTask key:99"));
    EXPECT_TRUE(Logged("error RefUnits key:-1"));
}

// Coops are stored under Id but searched by Index. Two rows have Index 1, with Ids 9 and 7, and
// the earlier one wins although its Id is larger. Unlike a failed key lookup, a search without a
// result returns null and logs nothing.
TEST_F(RefDataLoad, SearchesByColumnFindTheFirstRowInFileOrderSilently) {
    scratch_.Write("coop", "Coop.\nId\tIndex\tMaxLevel\n5\t2\t3\n9\t1\t4\n7\t1\t8\n");
    Load();
    ClearLog();
    ASSERT_NE(refs_.GetCoop(1), nullptr);
    EXPECT_EQ(refs_.GetCoop(1)->Id, 9);
    EXPECT_EQ(refs_.GetCoop(3), nullptr);
    EXPECT_TRUE(Problems().empty());
    std::vector<int> ids;
    // The rows come out as 5, 9, 7, which is file order and not key order.
    for (const RefCoop& coop : refs_.Coops().Rows()) ids.push_back(coop.Id);
    EXPECT_EQ(ids, (std::vector<int>{5, 9, 7}));
}

// The second load updates key 1, adds key 2 and leaves key 0 alone although the new file lacks it,
// which gives three rows. Adding a row must not move the ones already there, because other objects
// keep pointers to them.
TEST_F(RefDataLoad, LoadingAgainMergesAndKeepsRowsInPlace) {
    scratch_.Write("units", "Units.\nUnitsID\tPart\n0\tK\n1\tM\n");
    Load();
    const RefUnits* first = refs_.GetUnits(1);
    scratch_.Write("units", "Units.\nUnitsID\tPart\n1\tMega\n2\tB\n");
    Load();
    EXPECT_EQ(refs_.Units().Size(), 3u);
    EXPECT_EQ(refs_.GetUnits(1), first);  // records that kept the row still see it
    EXPECT_EQ(first->Part, "Mega");
}

TEST_F(RefDataLoad, InitLogsItsStartAndEnd) {
    refs_.Init();
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].text, "RefDataMgr Init Start!!!");
    EXPECT_EQ(Lines()[1].text, "RefDataMgr Init End!!!");
}

// No table is loaded here, so a key has no translation and is returned unchanged. A null key gives
// no value at all, which callers can tell apart from an empty text.
TEST(RefLanguageText, ShowsKeysAsWrittenAndFormatsOneArgument) {
    engine::World world(engine::WorldOptions::Quiet());
    EXPECT_EQ(RefLanguage::GetValue("Cash is not enough!"), "Cash is not enough!");
    EXPECT_EQ(RefLanguage::GetValueParam("Level {0}", 5), "Level 5");
    EXPECT_EQ(RefLanguage::GetValueParam(nullptr, 5), std::nullopt);
}

// The first three characters are cut off and the rest is lowered, so "RefChicken" gives "chicken".
// A name shorter than the prefix, such as "Re", must give an empty result.
TEST(TableName, IsTheClassNameWithoutRefInLowerCase) {
    EXPECT_EQ(TableNameOf(RefChicken::kClassName), "chicken");
    EXPECT_EQ(TableNameOf(RefLanguage::kClassName), "language");
    EXPECT_EQ(TableNameOf("Re"), "");
}

}  // namespace
}  // namespace game
