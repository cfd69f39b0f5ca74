// A second copy of the game on a data folder that one already uses refuses with a line on
// standard error and exit status 2, and leaves every file of the folder as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/DataFolderGuard.h"
#include "app/HeadlessHost.h"
#include "platform/DataFolderLock.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, fs::file_time_type> Files(const fs::path& dir) {
    std::map<std::string, fs::file_time_type> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = entry.last_write_time();
    return files;
}

TEST(SingleCopyTest, ASecondCopyIsRefusedAndTouchesNothing) {
    fs::path dir = fs::temp_directory_path() / ("hatchery-single-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path script = dir / "play.script";
    std::ofstream(script) << "step 1\nstate\n";
    std::ofstream(dir / "prefs.db") << "what the first copy holds";

    auto first = platform::DataFolderLock::Acquire(dir.string());
    ASSERT_EQ(first.outcome, platform::DataFolderLock::Outcome::Acquired);
    auto before = Files(dir);

    app::CommandLine options;
    options.headless = true;
    options.script = script.string();
    options.dataDir = dir.string();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    int status = app::RunHeadless(options);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, app::kFolderInUseStatus);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("already running"), std::string::npos) << err;
    EXPECT_EQ(Files(dir), before);
    first.lock.reset();
    fs::remove_all(dir);
}

}  // namespace
