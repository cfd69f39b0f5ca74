// Start-up with a save file or a table replaced by something it should not be: garbage, nothing,
// far too much, JSON of the wrong shape, or the right shape with values no game would write. The
// game must start, say in its log what it could not use, and play on; a bad save must be
// replaced by a good one that the next start reads without a word.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptDriver.h"
#include "app/Session.h"
#include "engine/World.h"
#include "platform/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

enum class Where { Save, Asset };
enum class Content { Garbage, Empty, Huge, WrongShape, WrongValues };

struct BadFile {
    const char* name;
    Where where;
    const char* path;       // in the data folder or the asset folder
    const char* mentions;   // a warning or error about it names this (any case)
    bool textOnly = false;  // every column but the key is free text: no value is wrong
};

const BadFile kFiles[] = {
    {"Prefs", Where::Save, "prefs.db", "prefs.db"},
    {"ChickenSnapshot", Where::Save, "SceneChickenData.txt", "SceneChickenData.txt"},
    {"EggSnapshot", Where::Save, "SceneEggData.txt", "SceneEggData.txt"},
    {"ChickenTable", Where::Asset, "refdata/chicken.txt", "chicken"},
    {"CoopTable", Where::Asset, "refdata/coop.txt", "coop"},
    {"LanguageTable", Where::Asset, "refdata/language.txt", "language", true},
    {"ResearchTable", Where::Asset, "refdata/research.txt", "research"},
    {"SpinTable", Where::Asset, "refdata/spin.txt", "spin"},
    {"TaskTable", Where::Asset, "refdata/task.txt", "task"},
    {"UnitsTable", Where::Asset, "refdata/units.txt", "units", true},
    {"WorkerTable", Where::Asset, "refdata/worker.txt", "worker"},
    {"Settings", Where::Asset, "SDKBundle/Settings.json", "settings"},
};

const char* ContentName(Content c) {
    switch (c) {
        case Content::Garbage:
            return "Garbage";
        case Content::Empty:
            return "Empty";
        case Content::Huge:
            return "Huge";
        case Content::WrongShape:
            return "WrongShape";
        case Content::WrongValues:
            return "WrongValues";
    }
    return "";
}

// One huge file is enough to show that size alone breaks nothing; the others are "large" (a
// hundred times a table, and an egg snapshot past both of the reader's limits) so that the whole
// table runs in seconds under the sanitizers.
constexpr size_t kHugeBytes = 20 << 20;
constexpr size_t kLargeBytes = 256 << 10;
const char* const kHugeCase = "ChickenSnapshot";

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Bytes a damaged file might hold, with the separators every reader splits on mixed in, so the
// readers get past their first line.
std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    const std::string separators = "\t\n\r\"{}[],:\\";
    std::string block(std::min<size_t>(size, 64 << 10), '\0');
    for (char& c : block) {
        unsigned r = random();
        c = r % 5 == 0 ? separators[(r >> 8) % separators.size()] : static_cast<char>(r >> 16);
    }
    std::string s;
    s.reserve(size);
    while (s.size() < size) s.append(block, 0, std::min(block.size(), size - s.size()));
    return s;
}

std::string EggRecord(int type, const std::string& value, int x, int z) {
    return "{\"Type\":" + std::to_string(type) + ",\"Value\":" + value +
           ",\"Pos\":{\"X\":" + std::to_string(x) + ",\"Y\":0,\"Z\":" + std::to_string(z) +
           "},\"Rot\":{\"X\":0,\"Y\":900,\"Z\":0}}";
}

// A well-formed egg snapshot far beyond the floor's 350 eggs.
std::string OverfullEggSnapshot(size_t size) {
    std::string s = "{\"target\":[";
    for (int i = 0; s.size() < size; ++i) {
        if (i) s += ',';
        s += EggRecord(1 + i % 20, std::to_string(10 + i % 7) + ".5", 60 + i % 70, -300 + i % 60);
    }
    return s + "]}";
}

// The table as shipped, with every cell after the key swapped for a value that is out of range,
// not a number, or not of the column's kind; each column meets each value in some row.
std::string HostileTable(const std::string& shipped) {
    static const char* const kValues[] = {
        "-1",  "0",     "1e39",        "nan", "-inf",
        "abc", "1.5.3", "-2147483649", "",    "99999999999999999999"};
    std::istringstream in(shipped);
    std::string out, line;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n < 2 || line.empty()) {  // the description and the column names
            out += line + '\n';
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, '\t');) cells.push_back(cell);
        for (size_t c = 1; c < cells.size(); ++c)
            cells[c] = kValues[(static_cast<size_t>(n) + c) % std::size(kValues)];
        for (size_t c = 0; c < cells.size(); ++c) out += (c ? "\t" : "") + cells[c];
        out += '\n';
    }
    return out;
}

// A store of the right shape holding what no game wrote: negative and overflowing counters,
// text that is no number or date, values of the wrong kind.
void WriteHostileStore(const fs::path& file) {
    platform::SqlitePreferenceStore store(file.string());
    store.SetString("GameCoin", "-1e308");
    store.SetString("GameExp", "nan");
    store.SetInt("GameDiamond", INT_MIN);
    store.SetInt("GameLevel", -7);
    store.SetInt("PlayTime", INT_MAX);
    store.SetString("GameTimeKey", "1e400");
    store.SetFloat("GameTimeExAdKey", 3.5f);  // a double kept as a float
    store.SetString("OpenGameTimeKey", "9999-99-99 99:99:99");
    store.SetString("LeaveGameTimeKey", "yesterday");
    store.SetString("FirstLoginTimeKey", "");
    store.SetInt("ActiveTimeKey", INT_MIN);
    store.SetInt("GameTimePerDayKey", -86400);
    store.SetString("RewardTimeKey_typeAutoCollect", "1e300");
    store.SetString("RewardTimeKey_typeDoubleExp", "-5");
    store.SetInt("ChickenHighest", 1000);
    store.SetInt("TotalCreateChickenCount", INT_MIN);
    store.SetInt("hasCreateDefChicken", 2);
    store.SetInt("LevelUpCountKey", 0);
    store.SetString("total merge count", "x");
    store.SetString("total collect egg", "-inf");
    store.SetInt("TotalHatchBuyCount", INT_MAX);
    for (int i = 0; i <= 21; ++i) {
        std::string n = std::to_string(i);
        store.SetInt("chicken _type" + n, i % 2 ? INT_MAX : -3);
        store.SetInt("ChickenUnlock_Id" + n, 7);
        store.SetInt("HatchDataBuyCount_type" + n, INT_MAX);
        store.SetString("HatchDataUnlock_type" + n, "yes");
        store.SetInt("ResearchData_Item" + n, i % 2 ? 1000000 : -1);
        store.SetInt("CoopData_Item" + n, i % 2 ? 1000000 : -1);
        store.SetInt("WorkerData_Level" + n, i % 2 ? INT_MAX : 0);
        store.SetInt("worker_Id" + n, -1);
        store.SetString("WorkerUnlockCost_Id" + n, "-1e300");
    }
    for (int id = 0; id <= 46; ++id) {
        std::string n = std::to_string(id);
        store.SetInt("Task_id" + n, id % 3 ? 99 : -1);
        store.SetFloat("taskShow_id" + n, 1.f);
        store.SetString("CurTaskNum_" + n, id % 2 ? "1e308" : "-1");
    }
    for (const char* guide : {"Merge", "CollectEgg", "LevelUp", "BtnUpgrade", "HatchBtn"})
        store.SetInt(std::string("GuideStateKey_id") + guide, 42);
    ASSERT_TRUE(store.Flush());
}

std::string WrongShape(const BadFile& file) {
    std::string path = file.path;
    if (path == "prefs.db") return R"({"GameCoin": 1000000, "GameLevel": 50})";
    if (path == "SceneChickenData.txt")  // the records without their wrapper
        return R"([{"Type":1,"Pos":{"X":86,"Y":0,"Z":-283},"Rot":{"X":0,"Y":0,"Z":0}}])";
    if (path == "SceneEggData.txt") return R"({"target":{"Type":2,"Value":12.5}})";
    if (path == "SDKBundle/Settings.json") return R"(["enableAdmobAd", true, 15])";
    return R"({"Index": [1, 2, 3], "Type": {"1": "Chicken"}})";
}

std::string WrongValues(const BadFile& file, const fs::path& shippedAssets) {
    std::string path = file.path;
    if (path == "SceneChickenData.txt") {
        // One good chicken among records no save holds.
        return "{\"target\":["
               "{\"Type\":0,\"Pos\":{\"X\":86,\"Y\":0,\"Z\":-283},\"Rot\":{\"X\":0,\"Y\":0,\"Z\":0}"
               "},"
               "{\"Type\":-3,\"Pos\":{\"X\":86,\"Y\":0,\"Z\":-283},\"Rot\":{\"X\":0,\"Y\":0,\"Z\":"
               "0}},"
               "{\"Type\":21,\"Pos\":{\"X\":86,\"Y\":0,\"Z\":-283},\"Rot\":{\"X\":0,\"Y\":0,\"Z\":"
               "0}},"
               "{\"Type\":4294967297,\"Pos\":{\"X\":86,\"Y\":0,\"Z\":-283},\"Rot\":{}},"
               "{\"Type\":\"2\",\"Pos\":[86,0,-283],\"Rot\":null},"
               "{\"Type\":2,\"Pos\":{\"X\":1e300,\"Y\":-1e300,\"Z\":2.5},\"Rot\":{\"X\":0,\"Y\":0,"
               "\"Z\":0}},"
               "{\"Type\":2.5,\"Pos\":{\"X\":86,\"Y\":0,\"Z\":-283},\"Rot\":{\"X\":0,\"Y\":0,\"Z\":"
               "0}},"
               "7,null,\"chicken\",[],"
               "{\"Type\":3,\"Pos\":{\"X\":95,\"Y\":0,\"Z\":-271},\"Rot\":{\"X\":0,\"Y\":870,\"Z\":"
               "0}}]}";
    }
    if (path == "SceneEggData.txt") {
        return "{\"target\":[" + EggRecord(0, "10", 95, -271) + "," +
               EggRecord(21, "10", 95, -271) + "," + EggRecord(2, "-12.5", 95, -271) + "," +
               EggRecord(2, "\"12.5\"", 95, -271) + "," + EggRecord(2, "null", 95, -271) + "," +
               EggRecord(2, "1e999", 95, -271) + "," + EggRecord(2, "12.5", 95, -271) + "]}";
    }
    if (path == "SDKBundle/Settings.json")
        return R"({"enableAdmobAd": "yes", "enableTestmode": null, "interstitialIntervalTime": "soon",
                   "androidRewardAdUnitID": 5, "iOSRewardAdUnitID": ["a"], "socialAppID": {}})";
    return HostileTable(ReadFile(shippedAssets / path));
}

// One start with every save, or every table, replaced by the same kind of bad content: each
// file must be reported on its own, and the game must get through all of them at once. (A start
// under the sanitizers costs about a second, so files share starts rather than take one each.)
enum class Group { Saves, Tables };

struct Case {
    Group group;
    Content content;
};

std::vector<BadFile> FilesOf(Group g) {
    std::vector<BadFile> files;
    for (const BadFile& f : kFiles)
        if ((f.where == Where::Save) == (g == Group::Saves)) files.push_back(f);
    return files;
}

// How the table loaders name a table in their lines ("LoadTable:<task> has no rows", "...表:task ,
// 行:3", "name:task, key:", "RefTask row 4 column ...", "task table has no row"), so that lines of
// the managers that merely miss the table's rows ("TaskMgr: ...") do not count.
std::vector<std::string> MentionPatterns(const std::string& mention, const std::string& path) {
    if (path.rfind("refdata/", 0) != 0) return {Lower(mention)};
    std::string n = Lower(mention);
    return {"<" + n + ">", ":" + n + " ", ":" + n + ",", "ref" + n, n + " table", n + " row"};
}

// What a warning or error of the start must name for this file, or nothing when silence is
// right.
std::optional<std::string> ExpectedMention(const BadFile& file, Content content) {
    std::string path = file.path;
    // An empty snapshot is a farm with nothing on it.
    if (content == Content::Empty && file.where == Where::Save && path != "prefs.db")
        return std::nullopt;
    if (content == Content::WrongValues) {
        if (file.textOnly) return std::nullopt;
        // A sound store is read key by key; each odd value is reported under its key.
        if (path == "prefs.db") return "stored";
    }
    return file.mentions;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.group == Group::Saves ? "Saves" : "Tables") + "_" +
           ContentName(info.param.content);
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (Group g : {Group::Saves, Group::Tables})
        for (Content c : {Content::Garbage, Content::Empty, Content::Huge, Content::WrongShape,
                          Content::WrongValues})
            cases.push_back({g, c});
    return cases;
}

class BadInputTest : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("hatchery-badinput-" + std::to_string(getpid()) + "-" +
                                             CaseName(testing::TestParamInfo<Case>(GetParam(), 0)));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        options_.headless = true;
        options_.script = "-";
        options_.dataDir = (root_ / "data").string();
        options_.seed = 5;
        options_.clock = "2026-04-01 08:00:00";
    }
    void TearDown() override { fs::remove_all(root_); }

    // An asset folder that is the shipped one but for the bad files: everything else is linked.
    void MakeAssets(const std::vector<BadFile>& bad) {
        fs::path shipped = HATCHERY_TEST_ASSET_DIR;
        fs::path assets = root_ / "assets";
        std::set<fs::path> badDirs, badFiles;
        for (const BadFile& f : bad) {
            badDirs.insert(*fs::path(f.path).begin());
            badFiles.insert(f.path);
        }
        fs::create_directories(assets);
        for (const auto& top : fs::directory_iterator(shipped)) {
            fs::path name = top.path().filename();
            if (!badDirs.count(name)) {
                fs::create_directory_symlink(top.path(), assets / name);
                continue;
            }
            fs::create_directories(assets / name);
            for (const auto& entry : fs::directory_iterator(top.path()))
                if (!badFiles.count(name / entry.path().filename()))
                    fs::create_symlink(entry.path(), assets / name / entry.path().filename());
        }
        options_.assetDir = assets.string();
    }

    void PutBadFiles() {
        const Case& c = GetParam();
        fs::path shipped = HATCHERY_TEST_ASSET_DIR;
        std::vector<BadFile> files = FilesOf(c.group);
        if (c.group == Group::Tables) MakeAssets(files);
        unsigned seed = 11;
        for (const BadFile& f : files) {
            fs::path target = f.where == Where::Save ? root_ / "data" / f.path
                                                     : fs::path(options_.assetDir) / f.path;
            std::string path = f.path;
            switch (c.content) {
                case Content::Garbage:
                    WriteFile(target, Garbage(64 << 10, ++seed));
                    break;
                case Content::Empty:
                    WriteFile(target, "");
                    break;
                case Content::Huge:
                    if (path == "SceneEggData.txt")
                        WriteFile(target, OverfullEggSnapshot(kLargeBytes));
                    else
                        WriteFile(target, Garbage(f.name == std::string(kHugeCase) ? kHugeBytes
                                                                                   : kLargeBytes,
                                                  ++seed));
                    break;
                case Content::WrongShape:
                    WriteFile(target, WrongShape(f));
                    break;
                case Content::WrongValues:
                    if (path == "prefs.db")
                        WriteHostileStore(target);
                    else
                        WriteFile(target, WrongValues(f, shipped));
                    break;
            }
        }
    }

    // One start: a little play, a focus loss (a flush and both snapshots), more play across a
    // timed flush, then the states it answered and the log lines it wrote.
    struct Outcome {
        std::vector<Json> states;
        std::string errors;
        std::vector<std::string> problems;  // warnings and errors of this start, lower case
    };
    Outcome Play() {
        fs::path logFile = root_ / "data" / "hatchery.log";
        size_t logBefore = fs::exists(logFile) ? fs::file_size(logFile) : 0;
        Outcome o;
        std::ostringstream out, err;
        {
            app::Session session(options_);
            session.world().log().SetStderr(false);
            app::ScriptDriver driver(session, out, err);
            // Long frames keep this quick under the sanitizers; 40 s pass a timed flush.
            std::istringstream script(
                "step 2 0.25\nstate\nfocus off\nfocus on\nstep 40 2\nstate\n");
            driver.Run(script);
            session.Quit();
        }
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] == '{') o.states.push_back(Json::parse(line));
        o.errors = err.str();
        std::istringstream log(ReadFile(logFile).substr(logBefore));
        for (std::string line; std::getline(log, line);)
            if (line.find("[warning]") != std::string::npos ||
                line.find("[error]") != std::string::npos)
                o.problems.push_back(Lower(line));
        return o;
    }

    static bool Mentions(const Outcome& o, const std::string& what, const std::string& path = "") {
        for (const std::string& line : o.problems)
            for (const std::string& pattern : MentionPatterns(what, path))
                if (line.find(pattern) != std::string::npos) return true;
        return false;
    }

    static std::string Joined(const std::vector<std::string>& lines) {
        std::string s;
        for (const std::string& line : lines) s += line + '\n';
        return s;
    }

    static void ExpectPlaying(const Outcome& o) {
        ASSERT_EQ(o.states.size(), 2u) << o.errors;
        EXPECT_EQ(o.errors, "");
        for (const Json& state : o.states) {
            EXPECT_EQ(state.value("launched", false), true) << state.dump();
            EXPECT_EQ(state.value("gameState", ""), "Main") << state.dump();
            // Stored numbers that made no sense must not come back as NaN or infinity (which
            // the answer would show as null).
            for (const char* key : {"coins", "diamonds", "level", "exp"}) {
                if (state.contains(key)) {
                    EXPECT_TRUE(state[key].is_number()) << key << " in " << state.dump();
                }
            }
        }
        EXPECT_NEAR(o.states.back().value("t", 0.0), 42, 0.1);
    }

    fs::path root_;
    app::CommandLine options_;
};

TEST_P(BadInputTest, StartsLogsWhatItSkippedAndPlaysOn) {
    const Case& c = GetParam();
    PutBadFiles();
    Outcome first = Play();
    ExpectPlaying(first);
    for (const BadFile& f : FilesOf(c.group)) {
        if (auto mention = ExpectedMention(f, c.content)) {
            EXPECT_TRUE(Mentions(first, *mention, f.path))
                << "nothing logged about " << f.path << ":\n"
                << Joined(first.problems);
        }
    }

    if (c.group == Group::Saves) {
        // The bad saves were replaced: the next start reads them without complaint and finds
        // what the last one left.
        Outcome second = Play();
        ExpectPlaying(second);
        for (const BadFile& f : FilesOf(c.group))
            EXPECT_FALSE(Mentions(second, f.path)) << Joined(second.problems);
        EXPECT_FALSE(Mentions(second, "corrupt"));
        const Json& before = first.states.back();
        const Json& after = second.states.front();
        for (const char* key : {"diamonds", "level"}) {
            if (before.contains(key)) {
                EXPECT_EQ(after[key], before[key]) << key;
            }
        }
        // Money is stored with 15 significant digits.
        if (before.contains("coins") && before["coins"].is_number()) {
            double was = before["coins"].get<double>();
            EXPECT_NEAR(after.value("coins", -1.0), was, 1e-14 * std::max(1.0, std::fabs(was)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachKindOfBadFile, BadInputTest, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
