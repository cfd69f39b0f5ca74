/*
 * Checks how the data folder is chosen from an override, XDG_DATA_HOME or HOME, when it is
 * created, and which file names it hands out paths for. Choosing a path leaves the disk alone;
 * asking for a file creates the folder.
 */
#include "platform/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "StorageTestSupport.h"

namespace platform {
namespace {

using testing::CapturedLog;
using testing::ScopedEnv;
using testing::TempFolder;

struct Resolution {
    const char* name;
    // Null when the case has no override; the test passes it on as an empty string.
    const char* override;
    const char* xdg;  // null: unset
    const char* home;
    std::string expected;  // relative ones are against the working folder
};

class DataFolderResolveTest : public ::testing::TestWithParam<Resolution> {};

TEST_P(DataFolderResolveTest, PicksTheFirstThatApplies) {
    const Resolution& c = GetParam();
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    // Joining an absolute path replaces the working folder, so one line serves both kinds:
    // "/srv/farm" stays as it is, while "run1" lands in the working folder.
    std::string expected = (std::filesystem::current_path() / c.expected).lexically_normal();
    EXPECT_EQ(DataFolder::Resolve(c.override ? c.override : ""), expected);
    EXPECT_EQ(DataFolder(c.override ? c.override : "").Path(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderResolveTest,
    ::testing::Values(
        Resolution{"OverrideWins", "/srv/farm", "/xdg", "/home/p", "/srv/farm"},
        Resolution{"RelativeOverrideBecomesAbsolute", "saves/../run1", "/xdg", "/home/p", "run1"},
        Resolution{"Xdg", nullptr, "/xdg/data", "/home/p", "/xdg/data/hatchery"},
        Resolution{"EmptyXdgFallsBackToHome", nullptr, "", "/home/p",
                   "/home/p/.local/share/hatchery"},
        Resolution{"RelativeXdgIsIgnored", nullptr, "data", "/home/p",
                   "/home/p/.local/share/hatchery"},
        Resolution{"NoXdg", nullptr, nullptr, "/home/p/", "/home/p/.local/share/hatchery"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolderTest, FileCreatesTheFolderWithItsParents) {
    TempFolder temp;
    DataFolder folder(temp.File("a/b/c"));
    // Constructing the object creates nothing; the File call below makes a, b and c in one go.
    EXPECT_FALSE(std::filesystem::exists(folder.Path()));
    EXPECT_EQ(folder.File("prefs.db"), temp.File("a/b/c/prefs.db"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.File("a/b/c")));
}

TEST(DataFolderTest, AFileInTheWayFailsWithALogLine) {
    CapturedLog log;
    TempFolder temp;
    // An ordinary file occupies the path, so no folder can be made there.
    testing::WriteBytes(temp.File("taken"), "x");
    DataFolder folder(temp.File("taken"));
    EXPECT_FALSE(folder.Ensure());
    EXPECT_TRUE(log.Contains("cannot create")) << log.All();
}

TEST(DataFolderTest, OnlyPlainFileNamesAreAccepted) {
    CapturedLog log;
    TempFolder temp;
    DataFolder folder(temp.Path());
    for (std::string_view name : {"SceneChickenData.txt", "with space.txt", ".hidden", "prefs.db"})
        EXPECT_EQ(folder.File(name), temp.File(std::string(name))) << name;
    EXPECT_TRUE(log.Empty()) << log.All();

    // The name must stay one plain component: "a..b" is refused although it has no slash. The last
    // entry gives its length, because the text would otherwise end at the zero byte and pass as
    // "x".
    for (std::string_view name : std::initializer_list<std::string_view>{
             "", ".", "..", "../escape.txt", "a/b.txt", "/etc/passwd", "a..b", "sub/",
             std::string_view("x\0y", 3)}) {
        // Emptied for each name, so every refusal has to log its own line.
        log.Clear();
        EXPECT_EQ(folder.File(name), "") << name;
        EXPECT_TRUE(log.Contains("refusing the file name")) << name;
    }
}

}  // namespace
}  // namespace platform
