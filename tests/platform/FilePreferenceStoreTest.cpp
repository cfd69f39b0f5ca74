/*
 * Checks that a preference store kept in one JSON file neither loses values nor overwrites a file
 * it cannot use. Tests change values through one store, then open another on the same path to see
 * what really reached the disk. Changes stay in memory until Flush or the destructor, so the
 * scopes and temporaries in the tests decide when the file is written. Other cases plant a damaged
 * file first, then look at the log, the copy set aside and the entries that survived.
 */
#include "platform/FilePreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "StorageTestSupport.h"

namespace platform {
namespace {

using testing::CapturedLog;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class FilePreferenceStoreTest : public ::testing::Test {
  protected:
    std::string Path() const { return folder_.File(FilePreferenceStore::kFileName); }

    // Finds set-aside files by their name prefix, so a change to the naming in the store must be
    // made here too, or the count silently becomes zero.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> aside;
        for (const auto& name : folder_.Names())
            if (name.starts_with("prefs.json.corrupt-")) aside.push_back(name);
        return aside;
    }

    CapturedLog log_;
    TempFolder folder_;
};

TEST_F(FilePreferenceStoreTest, ChangesReachTheFileOnlyAtFlushAndEachFlushCommitsOnce) {
    int commits = 0;
    FilePreferenceStore writer(Path(), [&] { ++commits; });
    writer.SetInt("GameLevel", 3);
    writer.SetString("LastUploadTimeKey", "2024-01-01 00:00:00");
    // Two sets have been made, yet not even an empty file may exist before the first flush.
    EXPECT_FALSE(std::filesystem::exists(Path()));
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(commits, 1);
    {
        // Opened while the writer is still alive, so it can only see what the flush put in the
        // file.
        FilePreferenceStore reader(Path());
        EXPECT_EQ(reader.GetInt("GameLevel", 0), 3);
        EXPECT_EQ(reader.GetString("LastUploadTimeKey", ""), "2024-01-01 00:00:00");
    }

    // Writing back the values already stored makes no new generation.
    writer.SetInt("GameLevel", 3);
    writer.DeleteKey("never there");
    EXPECT_FALSE(writer.HasPendingChanges());
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(commits, 1);

    writer.DeleteAll();
    writer.SetInt("RateCountKey", 1);
    // The writer already holds DeleteAll and a new key, but the file must still show the
    // generation before them until the next flush.
    EXPECT_EQ(FilePreferenceStore(Path()).GetInt("GameLevel", 0), 3);
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(commits, 2);
    FilePreferenceStore reader(Path());
    EXPECT_FALSE(reader.HasKey("GameLevel"));
    EXPECT_EQ(reader.GetInt("RateCountKey", 0), 1);
    EXPECT_TRUE(log_.Empty()) << log_.All();
}

TEST_F(FilePreferenceStoreTest, TheDestructorFlushes) {
    // The temporary dies at the end of this statement, so its flush is done before the next line
    // opens the file. 0.5 is exact in binary, which makes the plain comparison sound.
    FilePreferenceStore(Path()).SetFloat("GameTimeKey", 0.5f);
    EXPECT_EQ(FilePreferenceStore(Path()).GetFloat("GameTimeKey", 0), 0.5f);
}

// A file that is not a store of ours is set aside whole, never written over.
TEST_F(FilePreferenceStoreTest, UnusableFilesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    const Case cases[] = {
        {"garbage", "\x01\x02 not json at all", "not JSON"},
        {"empty", "", "not JSON"},
        {"cut short", R"({"format":"hatchery-preferences","version":1,"entries":[["a",0,)",
         "not JSON"},
        {"another program's JSON", R"({"players":[1,2,3]})", "not a preference file"},
        {"entries of another shape",
         R"({"format":"hatchery-preferences","version":1,"entries":{"a":[0,1]}})",
         "not a preference file"},
        {"a later version", R"({"format":"hatchery-preferences","version":2,"entries":[]})",
         "version 2 is not known"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case from an empty folder keeps the aside count at one; copies from
        // earlier cases would add up otherwise.
        std::filesystem::remove_all(folder_.Path());
        std::filesystem::create_directories(folder_.Path());
        WriteBytes(Path(), c.content);
        log_.Clear();
        {
            FilePreferenceStore store(Path());
            // The cut-short case breaks off inside an entry for this very key, so a store that
            // salvaged half a file would fail here.
            EXPECT_FALSE(store.HasKey("a"));
            EXPECT_TRUE(log_.Contains(c.reason)) << log_.All();
            // Saved by the destructor at the closing brace. By then the bad file must have left
            // the path, or its bytes would be lost.
            store.SetInt("a", 1);
        }
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(folder_.File(aside[0])), c.content);
        EXPECT_EQ(FilePreferenceStore(Path()).GetInt("a", 0), 1);
    }
}

TEST_F(FilePreferenceStoreTest, AFileOverTheBoundIsNotReadIn) {
    {
        std::ofstream big(Path(), std::ios::binary);
        // Seeking to the bound and writing one byte gives a file of kMaxFileBytes + 1 bytes, the
        // smallest size over the limit, without writing the rest.
        big.seekp(static_cast<std::streamoff>(FilePreferenceStore::kMaxFileBytes));
        big.put('x');
    }
    FilePreferenceStore store(Path());
    EXPECT_TRUE(log_.Contains("is not a usable store")) << log_.All();
    EXPECT_EQ(AsideFiles().size(), 1u);
}

// Entries the store never writes are dropped one by one; the rest of the file still counts.
TEST_F(FilePreferenceStoreTest, BadEntriesAreSkippedWithOneWarning) {
    // Nine items are bad: seven entries (4294967296 is 2^32, past a 32-bit int, and 1e300 is past
    // the largest float) and two documents, one without text and one whose hex has an odd digit
    // count.
    WriteBytes(Path(), R"({"format":"hatchery-preferences","version":1,"entries":[
        ["good int", 0, 7],
        ["int out of range", 0, 4294967296],
        ["float as text", 1, "1.5"],
        ["unknown kind", 9, 1],
        ["short"],
        [{"hex":"zz"}, 2, "bad key"],
        ["float too large", 1, 1e300],
        ["string as number", 2, 5],
        ["good float", 1, "-Infinity"],
        ["good text", 2, {"hex":"ff00"}]
    ], "documents": [["farm", "{}"], ["no text"], [{"hex":"66"}, {"hex":"6"}]]})");
    FilePreferenceStore store(Path());
    EXPECT_EQ(store.GetInt("good int", 0), 7);
    EXPECT_EQ(store.GetFloat("good float", 0), -std::numeric_limits<float>::infinity());
    // The length is given because the second byte is zero and would end the string early.
    EXPECT_EQ(store.GetString("good text", ""), std::string("\xff\0", 2));
    for (const char* bad : {"int out of range", "float as text", "unknown kind", "float too large",
                            "string as number"})
        EXPECT_FALSE(store.HasKey(bad)) << bad;
    EXPECT_EQ(store.GetDocument("farm"), "{}");
    // Hex 66 is the letter f, so this is the name the document with the broken text would have
    // had.
    EXPECT_FALSE(store.GetDocument("f").has_value());
    EXPECT_TRUE(log_.Contains("skipped 9 unreadable entries")) << log_.All();
    EXPECT_TRUE(AsideFiles().empty());
}

// Killed at any moment, the file holds one whole generation, entries and document together: the
// last one reported or the next.
TEST_F(FilePreferenceStoreTest, AKillLeavesOneWholeGeneration) {
    constexpr int kKeys = 40;
    auto keyOf = [](int i) { return "key" + std::to_string(i); };
    // A fixed seed gives the same four delays, each below 20 ms, in every run.
    std::mt19937 random(7);
    for (int round = 0; round < 4; ++round) {
        auto delay = std::chrono::microseconds(random() % 20000);
        SCOPED_TRACE("round " + std::to_string(round));
        auto outcome = testing::RunAndKill(
            [&](const std::function<void(int)>& report) {
                FilePreferenceStore store(Path());
                // Carries on from the generation the previous round left in the file; in the first
                // round the default 0 makes it start at 1.
                int start = store.GetInt(keyOf(0), 0) + 1;
                for (int generation = start; generation < start + 5000; ++generation) {
                    for (int i = 0; i < kKeys; ++i) store.SetInt(keyOf(i), generation);
                    // The padding runs from 0 to 996 characters, so the file changes size between
                    // generations: 1000 gets 3, 1001 gets 4.
                    store.SetDocument("farm",
                                      "generation " + std::to_string(generation) + " " +
                                          std::string(static_cast<size_t>(generation % 997), 'p'));
                    // Leaves at once without running destructors, so no second flush from the
                    // store can hide the failure.
                    if (!store.Flush()) ::_exit(2);
                    // Reported only after the flush returned. A kill between the two leaves the
                    // file one generation ahead of the last report, hence the upper bound of + 1
                    // below.
                    report(generation);
                }
            },
            delay);
        ASSERT_TRUE(outcome.killed);
        ASSERT_TRUE(outcome.lastReported.has_value());
        log_.Clear();
        FilePreferenceStore store(Path());
        EXPECT_TRUE(log_.Empty()) << log_.All();
        // A missing key reads as -1, which is below any reported generation and fails the next
        // check.
        int generation = store.GetInt(keyOf(0), -1);
        EXPECT_GE(generation, *outcome.lastReported);
        EXPECT_LE(generation, *outcome.lastReported + 1);
        int mixed = 0;
        for (int i = 0; i < kKeys; ++i) mixed += store.GetInt(keyOf(i), -1) != generation;
        // The document is committed with the entries, never a generation apart.
        std::string farm = store.GetDocument("farm").value_or("none");
        // The space after the number matters: without it, generation 1 would also match a document
        // of generation 12.
        EXPECT_TRUE(farm.starts_with("generation " + std::to_string(generation) + " "))
            << farm.substr(0, 40);
        EXPECT_EQ(mixed, 0);
    }
    EXPECT_TRUE(AsideFiles().empty());
}

}  // namespace
}  // namespace platform
