/*
 * Runs AppendFile, and the World log that can write to a file, against real files in a temporary
 * directory. Writes go through Append or Log::Info, and the results are read back through a
 * separate stream, so a check sees what is on disk and not what the writer still holds. Open has
 * to succeed before the first Append, and the caps are small enough that one more line forces a
 * rotation.
 */
#include "engine/AppendFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AppendFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep test processes and tests running side by side out
        // of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("hatchery-append-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a killed run could bear this name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string File(const char* name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        // Binary mode keeps line ends untranslated, so sizes and contents compare byte for byte.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

// Each line is in the file as soon as Append returns, before any close: a kill keeps it.
TEST_F(AppendFileTest, LinesReachTheFileAtOnceAndOldOnesRotateAside) {
    AppendFile file(File("hatchery.log"), 20);
    std::string problem;
    ASSERT_TRUE(file.Open(problem)) << problem;
    ASSERT_TRUE(file.Append("first line\n"));
    EXPECT_EQ(Read(File("hatchery.log")), "first line\n");
    // 11 bytes are there and 12 more would make 23.
    ASSERT_TRUE(file.Append("second line\n"));  // past 20 bytes: a new file
    EXPECT_EQ(Read(File("hatchery.log")), "second line\n");
    EXPECT_EQ(Read(File("hatchery.log.1")), "first line\n");
    ASSERT_TRUE(file.Append("third line\n"));
    EXPECT_EQ(Read(File("hatchery.log.1")), "second line\n");  // one old file is kept
    EXPECT_EQ(Read(File("hatchery.log")), "third line\n");
}

TEST_F(AppendFileTest, AnExistingFileCountsTowardsTheCap) {
    // The temporary stream closes at the end of the statement, so all 15 bytes are on disk before
    // Open; 15 + 11 = 26 then passes the cap of 20.
    std::ofstream(File("analytics.jsonl")) << std::string(15, 'x');
    AppendFile file(File("analytics.jsonl"), 20);
    std::string problem;
    ASSERT_TRUE(file.Open(problem));
    ASSERT_TRUE(file.Append("0123456789\n"));
    EXPECT_EQ(Read(File("analytics.jsonl")), "0123456789\n");
    EXPECT_EQ(Read(File("analytics.jsonl.1")), std::string(15, 'x'));
}

// The log file and its rotation never write through a link planted in the folder.
TEST_F(AppendFileTest, PlantedLinksAreNeverWrittenThrough) {
    std::ofstream(File("precious")) << "keep";
    fs::create_symlink(File("precious"), File("hatchery.log"));
    World world(WorldOptions::Quiet(""));
    world.log().SetStderr(false);
    world.log().StartCapture();
    EXPECT_FALSE(world.log().OpenFile(File("hatchery.log")));
    EXPECT_TRUE(world.log().CapturedContains("symbolic link"));
    // After the refused open, a logged line must not reach the link's target either.
    Log::Info("a line");
    EXPECT_EQ(Read(File("precious")), "keep");

    fs::remove(File("hatchery.log"));
    fs::create_symlink(File("precious"), File("hatchery.log.1"));
    AppendFile file(File("hatchery.log"), 5);
    std::string problem;
    ASSERT_TRUE(file.Open(problem));
    ASSERT_TRUE(file.Append("one\n"));
    // 4 + 4 = 8 passes the cap of 5, so this append rotates onto the name held by the link. The
    // link itself must be replaced, not followed.
    ASSERT_TRUE(file.Append("two\n"));
    EXPECT_EQ(Read(File("precious")), "keep");
    EXPECT_FALSE(fs::is_symlink(File("hatchery.log.1")));
    EXPECT_EQ(Read(File("hatchery.log.1")), "one\n");
}

}  // namespace
}  // namespace engine
