/*
 * Checks that a preference store kept in an SQLite file survives whatever can happen to the file:
 * locks, missing folders, full disks, damage, foreign contents and a killed process. Values go in
 * through one store, reach the file at Flush or in the destructor, and are read back by a fresh
 * store on the same path, so scopes and temporaries decide when the file is written and closed.
 * Tests that need contents the store would not write itself use raw SQL or raw bytes. Throughout,
 * a file the store cannot use must be kept under another name, and failed saves must stay pending.
 */
#include "platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <cstring>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "StorageTestSupport.h"

namespace platform {
namespace {

using testing::CapturedLog;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Runs SQL on the file through a connection of its own, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message belongs to SQLite, so it is copied before it is freed; a null pointer means
    // there was no error.
    std::string message = error ? error : "";
    sqlite3_free(error);
    // Closed before the check, because a failing ASSERT returns from the function and would leave
    // the connection open.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

class SqlitePreferenceStoreTest : public ::testing::Test {
  protected:
    std::string Path() const { return folder_.File("prefs.db"); }

    // A kept database may have its write-ahead file moved along with it; that one is left out so
    // that each bad file counts once.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> aside;
        for (const auto& name : folder_.Names())
            if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal"))
                aside.push_back(name);
        return aside;
    }

    CapturedLog log_;
    TempFolder folder_;
};

TEST_F(SqlitePreferenceStoreTest, ChangesReachTheFileOnlyAtFlush) {
    SqlitePreferenceStore writer(Path());
    writer.SetInt("GameLevel", 3);
    writer.SetString("LastUploadTimeKey", "2024-01-01 00:00:00");
    EXPECT_TRUE(writer.HasPendingChanges());
    // A second store on the same path stands in for a new run of the program: it sees the file and
    // nothing of the writer's memory.
    EXPECT_FALSE(SqlitePreferenceStore(Path()).HasKey("GameLevel"));

    ASSERT_TRUE(writer.Flush());
    EXPECT_FALSE(writer.HasPendingChanges());
    {
        SqlitePreferenceStore reader(Path());
        EXPECT_EQ(reader.GetInt("GameLevel", 0), 3);
        EXPECT_EQ(reader.GetString("LastUploadTimeKey", ""), "2024-01-01 00:00:00");
    }

    // A pending DeleteAll keeps the file as it was until the flush.
    writer.DeleteAll();
    writer.SetInt("RateCountKey", 1);
    // Reads the old value although the writer has already dropped it, so the file has not been
    // touched yet.
    EXPECT_EQ(SqlitePreferenceStore(Path()).GetInt("GameLevel", 0), 3);
    ASSERT_TRUE(writer.Flush());
    SqlitePreferenceStore reader(Path());
    EXPECT_FALSE(reader.HasKey("GameLevel"));
    EXPECT_EQ(reader.GetInt("RateCountKey", 0), 1);
}

TEST_F(SqlitePreferenceStoreTest, TheDestructorFlushes) {
    // The temporary is destroyed at the end of the statement, which flushes and closes it before
    // the next line opens the file.
    SqlitePreferenceStore(Path()).SetFloat("GameTimeKey", 0.5f);
    EXPECT_EQ(SqlitePreferenceStore(Path()).GetFloat("GameTimeKey", 0), 0.5f);
}

// Each save writes back every value the game holds; only the ones that differ are pending.
TEST_F(SqlitePreferenceStoreTest, SettingTheStoredValueAgainLeavesNothingPending) {
    SqlitePreferenceStore store(Path());
    auto setAll = [&] {
        store.SetInt("GameLevel", 4);
        store.SetFloat("BoostLeft", 0.0f);
        store.SetString("OpenGameTimeKey", "2024-03-01 10:20:30");
    };
    setAll();
    ASSERT_TRUE(store.Flush());
    // The same three values once more, now compared with what was just saved, so nothing is left
    // to write.
    setAll();
    EXPECT_FALSE(store.HasPendingChanges());

    store.SetFloat("BoostLeft", -0.0f);  // equal as numbers, yet another value
    store.SetString("GameLevel", "4");   // the same text, another kind
    EXPECT_TRUE(store.HasPendingChanges());
    ASSERT_TRUE(store.Flush());
    SqlitePreferenceStore reader(Path());
    // Negative zero equals zero in a comparison, so the sign bit is the only proof that it was
    // saved.
    EXPECT_TRUE(std::signbit(reader.GetFloat("BoostLeft", 1.f)));
    EXPECT_EQ(reader.GetInt("GameLevel", -1), -1);
    EXPECT_EQ(reader.GetString("GameLevel", ""), "4");
}

TEST_F(SqlitePreferenceStoreTest, AFailedFlushKeepsTheChangesForTheNextOne) {
    SqlitePreferenceStore store(Path());
    store.SetInt("before", 1);
    ASSERT_TRUE(store.Flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it, so the store's own
    // transaction cannot start and its flush has to fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("during", 2);
    store.DeleteKey("before");
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log_.Contains("preferences:")) << log_.All();
    // Both the new value and the delete must still be waiting; dropping either would show in the
    // reader at the end.
    EXPECT_TRUE(store.HasPendingChanges());
    // Gives up the lock without having changed anything.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.Flush());
    SqlitePreferenceStore reader(Path());
    EXPECT_EQ(reader.GetInt("during", 0), 2);
    EXPECT_FALSE(reader.HasKey("before"));
}

// A folder that cannot hold the file yet (a full disk behaves alike): the store works in memory,
// says so once rather than at every flush, and saves everything once the file can be made.
TEST_F(SqlitePreferenceStoreTest, AnUnopenableFileIsTriedAgainAtEveryFlush) {
    std::string folder = folder_.File("not yet");
    // SQLite creates a missing file but not a missing folder, so the open fails here.
    SqlitePreferenceStore store(folder + "/prefs.db");
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(log_.Contains("cannot open")) << log_.All();
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a", 0), 1);
    // The open failure was logged above. Clearing here makes the next check cover the two flushes
    // alone, which must fail without a word.
    log_.Clear();
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log_.Empty()) << log_.All();

    std::filesystem::create_directory(folder);
    // The flush opens the file first and then saves what was set while there was none.
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(SqlitePreferenceStore(folder + "/prefs.db").GetInt("a", 0), 1);
}

// A disk with no room left: the saved values still show, the failure is logged once, and what
// was set meanwhile reaches the file when space returns. Needs a small file system of its own.
TEST_F(SqlitePreferenceStoreTest, AFullDiskShowsTheSaveAndLosesNothingWhenSpaceReturns) {
    std::string disk = folder_.File("disk");
    std::filesystem::create_directory(disk);
    // Mounting needs privileges that a test run may lack; the test is skipped then, not failed.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    // Declared before the stores, so they are closed first, and unmounted before the fixture
    // removes its folder. The detach flag lets the unmount go through even if something still
    // holds a file open.
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    std::string path = disk + "/prefs.db";
    {
        // Saved by the destructor while there is still room; this is the state the full disk must
        // go on showing.
        SqlitePreferenceStore store(path);
        store.SetInt("GameLevel", 6);
        store.SetDocument("farm", "three chickens");
    }
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        std::string block(4096, 'x');
        // Writes until the stream fails, which is when the 512 KiB file system has no room left.
        while (filler.write(block.data(), block.size())) {
        }
    }
    log_.Clear();
    // Opening and reading must work with no free space, before any save is tried.
    SqlitePreferenceStore store(path);
    EXPECT_EQ(store.GetInt("GameLevel", 0), 6);
    EXPECT_EQ(store.GetDocument("farm"), "three chickens");
    store.SetInt("GameLevel", 7);
    // Sixteen pages of 4096 bytes, far more than the short text it replaces, so the save needs new
    // room.
    store.SetDocument("farm", std::string(64 * 1024, 'c'));
    // Either result is accepted here. What matters is that a failure is not logged again by the
    // second flush and that both values arrive once the filler is gone.
    bool saved = store.Flush();
    if (!saved) {
        size_t lines = log_.Count();
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(log_.Count(), lines) << log_.All();
    }
    std::filesystem::remove(disk + "/filler");
    EXPECT_TRUE(store.Flush());
    // Reads through a new store, so the values must come from the file and not from the first
    // store's memory.
    SqlitePreferenceStore reader(path);
    EXPECT_EQ(reader.GetInt("GameLevel", 0), 7);
    EXPECT_EQ(reader.GetDocument("farm"), std::string(64 * 1024, 'c'));
    EXPECT_TRUE(log_.Contains(saved ? "" : "cannot")) << log_.All();
}

// A file that exists but cannot be read is never replaced by this run's values.
TEST_F(SqlitePreferenceStoreTest, AFolderInPlaceOfTheFileIsNeverWrittenOver) {
    std::filesystem::create_directory(Path());
    SqlitePreferenceStore store(Path());
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Flush());
    // A folder is no damaged store: it must be left in place, neither replaced nor renamed.
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
    EXPECT_TRUE(AsideFiles().empty());
}

// Bad files of each sort: the store starts empty, says so, keeps the exact bad bytes aside,
// and works normally from then on.
struct BadFile {
    const char* name;
    // A plain function pointer, so the lambdas in the list below cannot capture anything.
    void (*make)(const std::string& path);
};

class BadFileTest : public SqlitePreferenceStoreTest,
                    public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, StartsEmptyAndKeepsTheFileAside) {
    GetParam().make(Path());
    // A file past the size cap is compared by size: reading it whole is what the cap prevents.
    auto badSize = std::filesystem::file_size(Path());
    // Files under 1 MiB are compared byte by byte, larger ones by size alone.
    std::string badBytes = badSize < (1u << 20) ? ReadBytes(Path()) : "";
    // Some cases build their file with a real store first; whatever that logged must not count.
    log_.Clear();
    {
        SqlitePreferenceStore store(Path());
        EXPECT_TRUE(store.IsOpen());
        // The damaged, cut and oversized cases are made from a store that did hold this key, so
        // finding it would mean that part of a bad file had been loaded.
        EXPECT_FALSE(store.HasKey("GameLevel"));
        EXPECT_TRUE(log_.Contains("not a usable store")) << log_.All();
        // Saved at the closing brace into a new file at the old path, with the bad one already
        // moved away.
        store.SetInt("fresh", 1);
    }
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(folder_.File(aside[0])), badSize);
    if (badSize < (1u << 20)) {
        // Compared inside EXPECT_TRUE so that a failure does not print the binary contents.
        EXPECT_TRUE(ReadBytes(folder_.File(aside[0])) == badBytes) << "the bad file was changed";
    }
    log_.Clear();
    // The replacement must be a sound store: the second open finds the value and has nothing to
    // report.
    SqlitePreferenceStore reopened(Path());
    EXPECT_EQ(reopened.GetInt("fresh", 0), 1);
    EXPECT_TRUE(log_.Empty()) << log_.All();
}

// Writes 500 values of 200 bytes, about 100,000 bytes, so the file spans many 4096-byte pages for
// the cases that damage or cut it. The store is closed on return, so the file can then be read as
// plain bytes.
void FillStore(const std::string& path) {
    SqlitePreferenceStore store(path);
    for (int i = 0; i < 500; ++i)
        store.SetString("GameLevel" + std::to_string(i), std::string(200, 'a' + i % 26));
    store.SetInt("GameLevel", 9);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"Garbage",
                [](const std::string& path) {
                    // 500 lines of 27 bytes make 13,500, far more than the 100-byte header of an
                    // SQLite file, so the contents are refused and not the length.
                    std::string text;
                    for (int i = 0; i < 500; ++i) text += "GameLevel=9 not a database\n";
                    WriteBytes(path, text);
                }},
        BadFile{"Empty", [](const std::string& path) { WriteBytes(path, ""); }},
        BadFile{"OneByte", [](const std::string& path) { WriteBytes(path, "S"); }},
        BadFile{"OverTheSizeCap",
                [](const std::string& path) {
                    // Starts from a sound store, so that its size is the only thing wrong with it.
                    FillStore(path);
                    // Sparse: costs no disk, and must not be read either.
                    std::filesystem::resize_file(path, SqlitePreferenceStore::kMaxFileBytes + 4096);
                }},
        BadFile{"HeaderOnly", [](const std::string& path) { WriteBytes(path, "SQLite format 3"); }},
        BadFile{"OtherColumns",
                [](const std::string& path) {
                    // A valid database with a table of the expected name; only its columns give it
                    // away.
                    RunSql(path,
                           "CREATE TABLE preferences (key TEXT PRIMARY KEY, value TEXT);"
                           "INSERT INTO preferences VALUES ('GameLevel', '9');");
                }},
        BadFile{"AnotherProgramsDatabase",
                [](const std::string& path) {
                    // Also a valid database, but without the table. Creating the missing table
                    // inside it would mix two programs' data.
                    RunSql(path, "CREATE TABLE scores (name TEXT, points INTEGER);");
                }},
        BadFile{"DamagedPages",
                [](const std::string& path) {
                    FillStore(path);
                    std::string bytes = ReadBytes(path);
                    ASSERT_GT(bytes.size(), 3u * 4096);
                    // Overwrites bytes 4096 to 12287, the second and third page at that page size.
                    // The first page, with the header and the table list, stays whole, so the
                    // damage shows only when the rows are read.
                    std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\x5a');
                    WriteBytes(path, bytes);
                }},
        BadFile{"Truncated",
                [](const std::string& path) {
                    FillStore(path);
                    std::string bytes = ReadBytes(path);
                    // The header still describes the full size while half the pages are gone.
                    WriteBytes(path, bytes.substr(0, bytes.size() / 2));
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, AnOversizedDocumentIsKeptAsideUnreadAndTheRestLoads) {
    {
        SqlitePreferenceStore store(Path());
        store.SetInt("GameLevel", 5);
        store.SetDocument("farm", "small");
    }
    // SQLite's printf repeats the letter as often as the precision says, which makes a text one
    // byte over the limit without sending it through the store.
    RunSql(Path(), "UPDATE documents SET body = printf('%.*c', " +
                       std::to_string(SqlitePreferenceStore::kMaxDocumentBytes + 1) +
                       ", 'x') WHERE name = 'farm'");
    log_.Clear();
    {
        SqlitePreferenceStore store(Path());
        EXPECT_TRUE(log_.Contains("kept aside unread")) << log_.All();
        // One refused document must not cost the entries, nor send the whole file aside.
        EXPECT_EQ(store.GetInt("GameLevel", 0), 5);
        EXPECT_FALSE(store.GetDocument("farm").has_value());
        // Saved at the closing brace under the original name, which must be free by then: the
        // large row has been renamed.
        store.SetDocument("farm", "next save");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Reads the table directly, since the store would not show the row it kept aside. Sorting by
    // name puts farm before any longer name that starts with it.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name, length(body) FROM documents ORDER BY name", -1,
                                 &st, nullptr),
              SQLITE_OK);
    std::vector<std::pair<std::string, long long>> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                          sqlite3_column_int64(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    ASSERT_EQ(rows.size(), 2u);
    // The text saved second, "next save", has 9 characters.
    EXPECT_EQ(rows[0], (std::pair<std::string, long long>("farm", 9)));
    EXPECT_TRUE(rows[1].first.starts_with("farm.corrupt-")) << rows[1].first;
    EXPECT_EQ(rows[1].second, SqlitePreferenceStore::kMaxDocumentBytes + 1);
}

// A store written before documents existed gains the table and keeps every value.
TEST_F(SqlitePreferenceStoreTest, AStoreWithoutDocumentsKeepsItsValues) {
    RunSql(Path(),
           "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
           "ivalue INTEGER, fvalue, svalue TEXT) WITHOUT ROWID;"
           "INSERT INTO preferences VALUES ('GameLevel', 0, 7, NULL, NULL);");
    log_.Clear();
    SqlitePreferenceStore store(Path());
    EXPECT_TRUE(log_.Empty()) << log_.All();
    EXPECT_EQ(store.GetInt("GameLevel", 0), 7);
    // The table for this did not exist in the planted file, so the flush can succeed only if the
    // store has added it.
    store.SetDocument("farm", "x");
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SqlitePreferenceStoreTest, ABadFileTwiceInOneSecondKeepsBothAside) {
    WriteBytes(Path(), "first bad file");
    SqlitePreferenceStore(Path()).SetInt("a", 1);
    // The first temporary has set the first bad file aside and saved a new store; this overwrites
    // that new store with a second bad file.
    WriteBytes(Path(), "second bad file");
    // Braces are needed: with parentheses the line would declare a function named Path and open
    // nothing.
    SqlitePreferenceStore{Path()};
    auto aside = AsideFiles();
    // Both moves can fall in the same second, so a name made from the time alone would let the
    // second copy replace the first.
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{ReadBytes(folder_.File(aside[0])),
                                      ReadBytes(folder_.File(aside[1]))};
    // Which copy gets which name is not part of the rule, so the contents are compared in sorted
    // order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
}

// Rows another version or a hand edit left behind are skipped one by one, not the whole file.
TEST_F(SqlitePreferenceStoreTest, UnreadableRowsAreSkippedWithAWarning) {
    SqlitePreferenceStore(Path()).SetInt("good", 4);
    // Six rows, each bad in its own way: an unknown kind, an int of 2^32, text where an int
    // belongs (SQLite keeps text that is no number), a string that is NULL, a text of 2,000,000
    // characters and a key of 5,000.
    RunSql(Path(),
           "INSERT INTO preferences VALUES ('unknown kind', 9, 1, NULL, NULL);"
           "INSERT INTO preferences VALUES ('too big', 0, 4294967296, NULL, NULL);"
           "INSERT INTO preferences VALUES ('text as int', 0, 'abc', NULL, NULL);"
           "INSERT INTO preferences VALUES ('null string', 2, NULL, NULL, NULL);"
           "INSERT INTO preferences VALUES ('huge text', 2, NULL, NULL, "
           "printf('%.*c', 2000000, 'x'));"
           "INSERT INTO preferences VALUES (printf('%.*c', 5000, 'k'), 0, 1, NULL, NULL);");
    log_.Clear();
    SqlitePreferenceStore store(Path());
    EXPECT_TRUE(log_.Contains("skipped 6 unreadable entries")) << log_.All();
    EXPECT_FALSE(store.HasKey("huge text"));
    EXPECT_EQ(store.GetInt("good", 0), 4);
    EXPECT_FALSE(store.HasKey("unknown kind"));
    EXPECT_FALSE(store.HasKey("too big"));
    EXPECT_TRUE(AsideFiles().empty());

    // Neither key was loaded, yet the set must replace its bad row and the delete must remove one,
    // so the flush cannot rely on the loaded entries alone. That leaves 6 - 2 = 4 rows to skip at
    // the next open.
    store.SetInt("too big", 5);
    store.DeleteKey("unknown kind");
    ASSERT_TRUE(store.Flush());
    log_.Clear();
    SqlitePreferenceStore reopened(Path());
    EXPECT_EQ(reopened.GetInt("too big", 0), 5);
    EXPECT_TRUE(log_.Contains("skipped 4 unreadable entries")) << log_.All();
}

// A kill at any moment of a flush leaves exactly one whole generation: every key, all from the
// same flush, and never an older one than the child last saw committed.
TEST_F(SqlitePreferenceStoreTest, AKilledFlushLeavesOneWholeGeneration) {
    // Many keys make each flush long enough for a kill to have a good chance of landing inside
    // one.
    constexpr int kKeys = 2000;
    auto keyOf = [](int i) { return "key" + std::to_string(i); };
    auto textOf = [](int generation) {
        return "generation " + std::to_string(generation) + std::string(60, '.');
    };
    auto writeGeneration = [&](SqlitePreferenceStore& store, int generation) {
        store.SetDocument("farm", textOf(generation) + std::string(20000, 'f'));
        for (int i = 0; i < kKeys; ++i) {
            // Spreads the keys over the three kinds by i % 3; generationOf below must use the same
            // split.
            switch (i % 3) {
                case 0:
                    store.SetInt(keyOf(i), generation);
                    break;
                case 1:
                    // Generations here stay small enough for a float to hold the quarter exactly.
                    store.SetFloat(keyOf(i), static_cast<float>(generation) + 0.25f);
                    break;
                default:
                    store.SetString(keyOf(i), textOf(generation));
                    break;
            }
        }
    };
    auto generationOf = [&](SqlitePreferenceStore& store, int i) {
        switch (i % 3) {
            case 0:
                return store.GetInt(keyOf(i), -1);
            case 1:
                // Takes the quarter off again. A missing key gives -1 - 0.25 = -1.25, which the
                // cast cuts to -1.
                return static_cast<int>(store.GetFloat(keyOf(i), -1.f) - 0.25f);
            default: {
                std::string text = store.GetString(keyOf(i), "");
                // The sizeof is 11, ten letters and the closing zero, which is also the offset of
                // the number after the word and its space. The min keeps a shorter text from being
                // read past its end. For generation 12, atoi reads 12 and stops at the dots.
                int g = std::atoi(text.c_str() + std::min(text.size(), sizeof "generation"));
                // The whole text is compared, so one with the right number but a damaged tail
                // counts as no generation.
                return text == textOf(g) ? g : -1;
            }
        }
    };
    {
        SqlitePreferenceStore store(Path());
        // Gives the first round a complete file to start from: the child reads generation 0 and
        // begins at 1.
        writeGeneration(store, 0);
    }

    // Seeded anew on each run, so different moments are tried over time; the trace prints the
    // delay because a failing one cannot be repeated from a seed.
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 10; ++round) {
        auto delay = std::chrono::microseconds(random() % 20000);
        SCOPED_TRACE("round " + std::to_string(round) + ", delay " + std::to_string(delay.count()) +
                     " us");
        auto outcome = testing::RunAndKill(
            [&](const std::function<void(int)>& report) {
                SqlitePreferenceStore store(Path());
                int start = store.GetInt(keyOf(0), 0) + 1;
                for (int generation = start; generation < start + 5000; ++generation) {
                    writeGeneration(store, generation);
                    // Ends the process without destructors, so a failed flush is not tried again
                    // on the way out.
                    if (!store.Flush()) ::_exit(2);
                    // Comes after the commit, so the file may be one generation ahead of the last
                    // report but never behind it.
                    report(generation);
                }
            },
            delay);
        ASSERT_TRUE(outcome.killed);
        ASSERT_TRUE(outcome.lastReported.has_value());

        log_.Clear();
        SqlitePreferenceStore store(Path());
        // An interrupted flush is a normal event for the next open: nothing to skip, move aside or
        // warn about.
        EXPECT_TRUE(log_.Empty()) << log_.All();
        int generation = store.GetInt(keyOf(0), -1);
        EXPECT_GE(generation, *outcome.lastReported);
        EXPECT_LE(generation, *outcome.lastReported + 1);
        // Starts at 1 when the document does not belong to the same generation as the first key,
        // so entries and document are held to one commit.
        int mixed = store.GetDocument("farm") != textOf(generation) + std::string(20000, 'f');
        for (int i = 0; i < kKeys; ++i) mixed += generationOf(store, i) != generation;
        EXPECT_EQ(mixed, 0);
        // Later rounds build on this file, so going on after a failure would only repeat it.
        if (mixed != 0 || ::testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(AsideFiles().empty());
}

}  // namespace
}  // namespace platform
