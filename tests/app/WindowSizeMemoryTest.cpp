/*
 * Checks that a window size written to a data folder is read back unchanged, and that a missing or
 * malformed window-size.txt yields no size, each test starting from an empty scratch folder.
 */
#include "app/WindowSizeMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/World.h"

namespace {

namespace fs = std::filesystem;

class WindowSizeMemoryTest : public ::testing::Test {
  protected:
    WindowSizeMemoryTest() {
        world.log().SetStderr(false);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~WindowSizeMemoryTest() override { fs::remove_all(dir); }
    // The temporary stream truncates the old file and closes at the end of the statement, so the
    // text is complete on disk before the next recall.
    void Write(const std::string& text) { std::ofstream(dir / "window-size.txt") << text; }

    engine::World world;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("hatchery-winsize-" + std::to_string(getpid()));
};

TEST_F(WindowSizeMemoryTest, ASizeKeptIsTheSizeRecalled) {
    EXPECT_FALSE(app::RecallWindowSize(dir.string())) << "no file: the default size";
    ASSERT_TRUE(app::RememberWindowSize(dir.string(), {600, 1000}));
    auto size = app::RecallWindowSize(dir.string());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 600);
    EXPECT_EQ(size->height, 1000);
    EXPECT_FALSE(app::RememberWindowSize(dir.string(), {1, 1000})) << "too small to keep";
    // A refused size must leave the stored one alone, so 600 is still recalled.
    EXPECT_EQ(app::RecallWindowSize(dir.string())->width, 600);
}

TEST_F(WindowSizeMemoryTest, AnythingButTwoSensibleSizesGivesTheDefault) {
    // Covers missing, non-numeric, surplus and out-of-range values; the twenty-digit number
    // overflows even 64 bits.
    for (const char* text : {"", "600", "600 x", "600 1000 7", "10 1000", "600 99999", "-450 800",
                             "99999999999999999999 800", "\xff\xfe"}) {
        Write(text);
        EXPECT_FALSE(app::RecallWindowSize(dir.string())) << '"' << text << '"';
    }
    // Leading blanks, a tab as separator and a final newline are all accepted.
    Write(" 450\t800\n");
    EXPECT_TRUE(app::RecallWindowSize(dir.string()));
}

}  // namespace
