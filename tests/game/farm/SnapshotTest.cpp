/*
 * Checks that a farm saved by ChickenMgr comes back after a restart, and what start-up does with
 * saved text it cannot use. The tests lay out a farm through the manager or write the two JSON
 * files by hand, start a run, then look at the manager's lists, the files on disk and the log.
 * Chickens and eggs have a file each, and damage to one must not cost the other. Positions and
 * angles are stored as whole tenths, so the expected values are cut ones, while egg values must
 * return exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/core/Send.h"
#include "game/farm/ChickenFarm.h"
#include "game/farm/Gift.h"
#include "platform/TextFiles.h"

namespace game {
namespace {

using testing::ChickenFarm;

// The UTF-8 byte order mark that opens both saved files. It is three bytes long, which is why the
// tests compare the JSON from offset 3.
constexpr const char* kBom = "\xEF\xBB\xBF";

class SnapshotTest : public ChickenFarm {
  protected:
    // Keeps the three first-start chickens out, so a test sees just the chickens it made or wrote.
    // A test that wants them calls FreshInstall to undo this.
    void SetUp() override { SkipFirstStart(); }
    std::string ChickenFile() { return DataFile("SceneChickenData.txt"); }
    std::string EggFile() { return DataFile("SceneEggData.txt"); }
    // An unreadable file gives a marker text, so a comparison fails with a clear message instead
    // of dereferencing an empty optional.
    std::string Text(const std::string& path) {
        auto text = platform::TextFiles::Read(path);
        return text ? *text : std::string("<missing>");
    }
    // Files as a player's device might hold them, then a start.
    ChickenMgr& StartWith(const std::string& chickens, const std::string& eggs) {
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this method
        // has to return a reference.
        EXPECT_TRUE(platform::TextFiles::WriteAtomic(ChickenFile(), chickens));
        EXPECT_TRUE(platform::TextFiles::WriteAtomic(EggFile(), eggs));
        return Start();
    }
    // The one copy of path kept aside, or "" when there is none or more than one.
    std::string AsideOf(const std::string& path) {
        std::string found;
        int n = 0;
        // The copy lies in the same folder as the original and carries its full name plus
        // ".corrupt-" and a varying ending, so it has to be searched for by prefix.
        auto folder = std::filesystem::path(path).parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().string().starts_with(path + ".corrupt-")) {
                found = entry.path().string();
                ++n;
            }
        return n == 1 ? found : "";
    }
    std::vector<int> Types() {
        std::vector<int> t;
        for (const ChickenEntity* c : mgr().allChickenEntityList()) t.push_back(c->Type());
        return t;
    }
};

TEST_F(SnapshotTest, ARestartKeepsChickensAndEggsInOrderWithTheirValues) {
    ChickenMgr& m = Start();
    // Stored in tenths cut towards zero: 8.65 becomes 86 and -28.35 becomes -283, which read back
    // as 8.6 and -28.3.
    m.CreateChicken(3, {8.65f, 0.f, -28.35f}, {0.f, 123.4f, 0.f});
    m.CreateChicken(1, {10.35f, 0.f, -27.04f}, {0.f, 10.f, 0.f});
    m.CreateChicken(7, {12.65f, 0.f, -27.f}, {0.f, 0.f, 0.f});  // outside: x > 12.6
    m.CreateCoopEgg(2, 12.5, {9.5f, 0.f, -27.1f}, {0.f, 87.f, 0.f});
    // In doubles 0.1 + 0.2 is not equal to 0.3, so this egg shows up any rounding of the value on
    // its way through the text.
    m.CreateCoopEgg(1, 0.1 + 0.2, {7.f, 0.f, -30.f}, {0.f, 0.f, 0.f});
    m.CreateCoopEgg(5, 1.2345678901234567e20, {11.f, 0.f, -24.f}, {0.f, 0.f, 0.f});
    // The angle is read back from the transform because a turn through a rotation may not return
    // exactly 123.4; the expected tenths are worked out from this reading.
    const float yaw = m.allChickenEntityList()[0]->transform().eulerAngles().y;
    m.SaveData();

    const std::string chickens = Text(ChickenFile());
    // rfind with position 0 looks at the very start only, so this is a prefix test.
    ASSERT_EQ(chickens.rfind(kBom, 0), 0u);
    const std::string first =
        "{\"target\":[{\"Type\":3,\"Pos\":{\"X\":86,\"Y\":0,\"Z\":-283},"
        "\"Rot\":{\"X\":0,\"Y\":" +
        std::to_string(static_cast<int>(yaw * 10.f)) + ",\"Z\":0}}";
    EXPECT_EQ(chickens.substr(3, first.size()), first);
    EXPECT_EQ(chickens.find('\n'), std::string::npos);
    const std::string eggs = Text(EggFile());
    // The compared piece is 48 characters long. The value 12.5 stays a plain number, while the X
    // of 9.5 is written as 95 tenths.
    EXPECT_EQ(eggs.substr(3, 48), "{\"target\":[{\"Type\":2,\"Value\":12.5,\"Pos\":{\"X\":95,");

    ChickenMgr& again = Restart();
    EXPECT_EQ(Types(), (std::vector<int>{3, 1, 7}));
    const auto& list = again.allChickenEntityList();
    engine::Vec3 p0 = list[0]->transform().position();
    EXPECT_FLOAT_EQ(p0.x, 8.6f);
    EXPECT_FLOAT_EQ(p0.z, -28.3f);
    engine::Vec3 p1 = list[1]->transform().position();
    EXPECT_FLOAT_EQ(p1.x, 10.3f);
    EXPECT_FLOAT_EQ(p1.z, -27.f);
    // The expected angle is cut to tenths in the same way as the file; the tolerance covers the
    // turn into a rotation and back.
    EXPECT_NEAR(list[0]->transform().eulerAngles().y, std::trunc(yaw * 10.f) / 10.f, 1e-3f);
    // The chicken that stood outside the coop is moved to a spawn spot.
    engine::Vec3 p2 = list[2]->transform().position();
    bool onSpot = false;
    // Any of the spots will do, since the test does not rely on which one is chosen.
    for (const engine::Vec3& s : SpawnSpots()) onSpot |= glm::length(s - p2) < 1e-4f;
    EXPECT_TRUE(onSpot) << p2.x << ", " << p2.z;

    ASSERT_EQ(again.CoopEggList().size(), 3u);
    EXPECT_EQ(again.CoopEggList()[0]->Type(), 2);
    EXPECT_EQ(again.CoopEggList()[0]->Value(), 12.5);
    // Exact comparison on purpose: egg values are doubles and must not lose a digit, unlike the
    // float positions.
    EXPECT_EQ(again.CoopEggList()[1]->Value(), 0.1 + 0.2);
    EXPECT_EQ(again.CoopEggList()[2]->Value(), 1.2345678901234567e20);
    EXPECT_FLOAT_EQ(again.CoopEggList()[0]->transform().position().x, 9.5f);
    // The highest type among the restored chickens 3, 1 and 7.
    EXPECT_EQ(again.HighestType().Value(), 7);
    // Reading leaves both files in place.
    EXPECT_TRUE(platform::TextFiles::Exists(ChickenFile()));
    EXPECT_TRUE(platform::TextFiles::Exists(EggFile()));
}

TEST_F(SnapshotTest, AnEmptyFarmWritesAnEmptyTargetToBothFilesThroughATemporaryFile) {
    ChickenMgr& m = Start();
    m.SaveData();
    EXPECT_EQ(Text(ChickenFile()), std::string(kBom) + "{\"target\":[]}");
    EXPECT_EQ(Text(EggFile()), std::string(kBom) + "{\"target\":[]}");
    // The second save has to replace a file that already exists, and still leave no temporary file
    // in the folder.
    m.CreateChicken(1, {9.f, 0.f, -27.f}, {0.f, 0.f, 0.f});
    m.SaveData();
    EXPECT_NE(Text(ChickenFile()), std::string(kBom) + "{\"target\":[]}");
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ChickenFile()).parent_path()))
        EXPECT_EQ(entry.path().string().find(platform::TextFiles::kTempSuffix), std::string::npos)
            << entry.path();
}

TEST_F(SnapshotTest, ShutDownWritesTheFiles) {
    ChickenMgr& m = Start();
    m.CreateChicken(4, {9.f, 0.f, -27.f}, {0.f, 0.f, 0.f});
    // No SaveData call here: the message alone must bring the chicken to disk.
    Send::SendMsg(SendType::ShutDown);
    EXPECT_NE(Text(ChickenFile()).find("\"Type\":4"), std::string::npos);
}

TEST_F(SnapshotTest, AFirstStartWithoutFilesGivesOnlyTheFirstChickens) {
    // Undoes the SkipFirstStart of SetUp, so this start counts as the very first one.
    FreshInstall();
    ChickenMgr& m = Start();
    EXPECT_EQ(Types(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(m.CoopEggList().empty());
}

TEST_F(SnapshotTest, FilesThatAreNoSnapshotRestoreNothingAndStartUpGoesOn) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text fails at a different stage: parsing, the type of the root, or the presence and
    // type of "target". The binary case gives its length of 4 because a string built from the bare
    // literal would end at the leading zero byte.
    const Case cases[] = {
        {"not JSON", "{\"target\":[{\"Type\":1,"},
        {"binary", std::string("\0\x01\xff\xfe", 4)},
        {"no target", "{\"list\":[{\"Type\":1,\"Pos\":{\"X\":90,\"Y\":0,\"Z\":-270}}]}"},
        {"target not a list", "{\"target\":{\"Type\":1}}"},
        {"not an object", "[1,2,3]"},
        {"empty", ""},
    };
    const std::string goodEgg =
        "{\"target\":[{\"Type\":2,\"Value\":12.5,\"Pos\":{\"X\":95,\"Y\":0,\"Z\":-271},"
        "\"Rot\":{\"X\":0,\"Y\":870,\"Z\":0}}]}";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FreshInstall();
        SkipFirstStart();
        // A copy left over from the case before would make two, and AsideOf would then return "".
        if (std::string aside = AsideOf(ChickenFile()); !aside.empty())
            std::filesystem::remove(aside);
        ChickenMgr& m = StartWith(k.text, goodEgg);
        EXPECT_TRUE(m.isInit());
        EXPECT_TRUE(m.allChickenEntityList().empty());
        ASSERT_EQ(m.CoopEggList().size(), 1u);  // the other file is still read
        EXPECT_EQ(m.CoopEggList()[0]->Value(), 12.5);
        // For the empty file just the start-up and the egg are checked; the log and the kept copy
        // are looked at when there was text to keep.
        if (!k.text.empty()) {
            EXPECT_EQ(Logged(engine::LogLevel::Warning, "SceneChickenData.txt"), 1);
            // Kept, byte for byte, under a name nothing writes to.
            EXPECT_EQ(Logged(engine::LogLevel::Error, "moved it to"), 1);
            EXPECT_EQ(Text(AsideOf(ChickenFile())), k.text);
        }
    }
}

TEST_F(SnapshotTest, RecordsThatCannotBeUsedAreSkippedAndTheRestRestored) {
    // Eleven records. The first and last are good, type 21 is well formed but unknown, and the
    // other eight are broken: types 0, -3 and "3", a missing Pos, an X of 90.5, an X of 9e15, a
    // bare 7 and null. Hence "skipped 8 of 11" and restored types 2 and 5.
    const std::string chickens =
        std::string(kBom) +
        "{\"target\":["
        "{\"Type\":2,\"Pos\":{\"X\":90,\"Y\":0,\"Z\":-270},\"Rot\":{\"X\":0,\"Y\":0,\"Z\":0}},"
        "{\"Type\":0,\"Pos\":{\"X\":90,\"Y\":0,\"Z\":-270},\"Rot\":{\"X\":0,\"Y\":0,\"Z\":0}},"
        "{\"Type\":-3,\"Pos\":{\"X\":90,\"Y\":0,\"Z\":-270},\"Rot\":{\"X\":0,\"Y\":0,\"Z\":0}},"
        "{\"Type\":21,\"Pos\":{\"X\":90,\"Y\":0,\"Z\":-270},\"Rot\":{\"X\":0,\"Y\":0,\"Z\":0}},"
        "{\"Type\":\"3\",\"Pos\":{\"X\":90,\"Y\":0,\"Z\":-270},\"Rot\":{\"X\":0,\"Y\":0,\"Z\":0}},"
        "{\"Type\":4,\"Rot\":{\"X\":0,\"Y\":0,\"Z\":0}},"
        "{\"Type\":4,\"Pos\":{\"X\":90.5,\"Y\":0,\"Z\":-270},\"Rot\":{\"X\":0,\"Y\":0,\"Z\":0}},"
        "{\"Type\":4,\"Pos\":{\"X\":9e15,\"Y\":0,\"Z\":-270},\"Rot\":{\"X\":0,\"Y\":0,\"Z\":0}},"
        "7,null,"
        "{\"Type\":5,\"Pos\":{\"X\":100,\"Y\":0,\"Z\":-260},\"Rot\":{\"X\":0,\"Y\":900,\"Z\":0}}"
        "]}";
    // Four eggs: a negative value and a value given as text are skipped, type 30 is unknown and
    // counted apart, and the last is restored.
    const std::string eggs =
        "{\"target\":["
        "{\"Type\":1,\"Value\":-4,\"Pos\":{\"X\":95,\"Y\":0,\"Z\":-271},\"Rot\":{\"X\":0,\"Y\":0,"
        "\"Z\":0}},"
        "{\"Type\":1,\"Value\":\"12\",\"Pos\":{\"X\":95,\"Y\":0,\"Z\":-271},\"Rot\":{\"X\":0,"
        "\"Y\":0,\"Z\":0}},"
        "{\"Type\":30,\"Value\":1,\"Pos\":{\"X\":95,\"Y\":0,\"Z\":-271},\"Rot\":{\"X\":0,\"Y\":0,"
        "\"Z\":0}},"
        "{\"Type\":3,\"Value\":160,\"Pos\":{\"X\":95,\"Y\":0,\"Z\":-271},\"Rot\":{\"X\":0,\"Y\":0,"
        "\"Z\":0}}"
        "]}";
    ChickenMgr& m = StartWith(chickens, eggs);
    EXPECT_EQ(Types(), (std::vector<int>{2, 5}));
    ASSERT_EQ(m.CoopEggList().size(), 1u);
    EXPECT_EQ(m.CoopEggList()[0]->Type(), 3);
    EXPECT_EQ(m.CoopEggList()[0]->Value(), 160.0);
    // A later build's type 21 chicken and type 30 egg are not broken, only unknown here.
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "SceneChickenData.txt: skipped 8 of 11"), 1);
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "SceneEggData.txt: skipped 2 of 4"), 1);
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "cannot be shown in this build"), 1);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "moved it to"), 2);
    // The copy holds the whole original text, good records included, not just the skipped ones.
    EXPECT_EQ(Text(AsideOf(ChickenFile())), chickens);
    EXPECT_EQ(Text(AsideOf(EggFile())), eggs);

    // What could not be shown stays in every save.
    m.SaveData();
    EXPECT_NE(Text(ChickenFile()).find("\"Type\":21"), std::string::npos);
    EXPECT_NE(Text(EggFile()).find("\"Type\":30"), std::string::npos);
    // A second round of load and save shows that the unknown record is carried on from run to run,
    // not just through the first save.
    ChickenMgr& again = Restart();
    EXPECT_EQ(Types(), (std::vector<int>{2, 5}));
    EXPECT_EQ(again.CoopEggList().size(), 1u);
    again.SaveData();
    EXPECT_NE(Text(ChickenFile()).find("\"Type\":21"), std::string::npos);
}

TEST_F(SnapshotTest, AnAbsurdNumberOfRecordsIsCutWithALogLine) {
    std::string chickens = "{\"target\":[";
    // All 500 records are valid by themselves, so their number is the one thing that can hold any
    // back.
    for (int i = 0; i < 500; ++i) {
        if (i) chickens += ",";
        chickens +=
            "{\"Type\":1,\"Pos\":{\"X\":90,\"Y\":0,\"Z\":-270},\"Rot\":{\"X\":0,\"Y\":0,"
            "\"Z\":0}}";
    }
    chickens += "]}";
    ChickenMgr& m = StartWith(chickens, "{\"target\":[]}");
    EXPECT_LT(m.allChickenEntityList().size(), 500u);
    EXPECT_GT(m.allChickenEntityList().size(), 40u);  // the largest coop fits
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "of 500"), 1);
}

// The farm document is read before the files; one that cannot be read whole is kept in the
// store under another name and the files, the last commit's export, bring the farm back.
TEST_F(SnapshotTest, ADamagedFarmDocumentIsKeptAndTheExportRestoresTheFarm) {
    ChickenMgr& m = Start();
    m.CreateChicken(4, {9.f, 0.f, -27.f}, {0.f, 0.f, 0.f});
    m.CreateCoopEgg(2, 7.5, {9.5f, 0.f, -27.1f}, {0.f, 0.f, 0.f});
    m.SaveData();
    EndRun();
    // Written between the runs, so that saving by the old run cannot replace the broken text and
    // the new run finds it at start-up. The JSON stops in the middle of a key.
    store.SetDocument(FarmSnapshot::kDocumentName, "{\"version\":1,\"chickens\":[{\"Ty");
    NewRun();
    ChickenMgr& again = Start();
    EXPECT_EQ(Types(), (std::vector<int>{4}));
    ASSERT_EQ(again.CoopEggList().size(), 1u);
    EXPECT_EQ(again.CoopEggList()[0]->Value(), 7.5);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "kept as \"farm.corrupt-"), 1);
    again.SaveData();
    EXPECT_NE(store.GetDocument(FarmSnapshot::kDocumentName)->find("\"Type\":4"),
              std::string::npos);
}

// What the store's farm holds beyond the files: hatchlings on their timers, gifts, the open
// box's eggs and the packed boxes all come back.
TEST_F(SnapshotTest, HatchlingsGiftsAndBoxedEggsComeBack) {
    ChickenMgr& m = Start();
    // A type is first made ready and then hatched; until its timer ends it stands in hatching()
    // and not in the chicken list.
    m.ReadyHatchChicken(2);
    m.HatchChicken();
    ASSERT_EQ(m.population().hatching(), (std::vector<int>{2}));
    m.population().RestoreGift(3, {9.f, 0.f, -27.f});
    m.produce().RestoreBoxedEgg(1, 4.5);
    // Taken before the save as the reference, so the test does not depend on how a box's worth is
    // calculated.
    const double boxed = m.GetAllBoxValue();
    m.SaveData();
    ChickenMgr& again = Restart();
    ASSERT_EQ(again.giftList().size(), 1u);
    EXPECT_EQ(again.giftList()[0]->Type, 3);
    EXPECT_DOUBLE_EQ(again.GetAllBoxValue(), boxed);
    // One second is enough for the restored timer to run out and the chicken to join the list.
    Run(1.f);
    EXPECT_EQ(Types(), (std::vector<int>{2}));  // the hatchling came out
}

TEST_F(SnapshotTest, TenthsAreCutTowardsZero) {
    struct Case {
        float in;
        int tenths;
    };
    // Rounding down would turn -28.35 into -284, and -0.05 into -1. NAN and 1e30 have no int
    // value, and casting them is undefined in C++, so MyVector3 has to give 0 without relying on
    // the cast.
    for (const Case& k : {Case{8.65f, 86}, Case{-28.35f, -283}, Case{0.f, 0}, Case{-0.05f, 0},
                          Case{359.99f, 3599}, Case{NAN, 0}, Case{1e30f, 0}}) {
        SCOPED_TRACE(k.in);
        MyVector3 v(engine::Vec3(k.in, 0.f, 0.f));
        EXPECT_EQ(v.X, k.tenths);
    }
    EXPECT_EQ(MyVector3(86, 0, -283).GetVector3(), engine::Vec3(8.6f, 0.f, -28.3f));
}

}  // namespace
}  // namespace game
