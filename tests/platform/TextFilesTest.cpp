#include "platform/TextFiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "StorageTestSupport.h"

namespace platform {
namespace {

using testing::CapturedLog;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class TextFilesTest : public ::testing::Test {
  protected:
    std::string Save() const { return folder_.File("SceneChickenData.txt"); }
    std::string Temp() const { return Save() + TextFiles::kTempSuffix + "k1lled"; }
    // Temporaries of the save left in the folder.
    int TempCount() const {
        int n = 0;
        for (const auto& name : folder_.Names())
            n += name.starts_with("SceneChickenData.txt" + std::string(TextFiles::kTempSuffix));
        return n;
    }

    CapturedLog log_;
    TempFolder folder_;
};

TEST_F(TextFilesTest, WriteThenReadGivesTheSameBytes) {
    std::string everyByte;
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    std::string large;
    for (int i = 0; large.size() < 3'000'000; ++i) large += std::to_string(i) + ",";
    for (const std::string& text :
         {std::string(), std::string("{\"chickens\":[]}"), everyByte, large}) {
        ASSERT_TRUE(TextFiles::WriteAtomic(Save(), text));
        EXPECT_TRUE(TextFiles::Exists(Save()));
        EXPECT_TRUE(TextFiles::Read(Save()) == text) << "size " << text.size();
    }
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"SceneChickenData.txt"});
    EXPECT_TRUE(log_.Empty()) << log_.All();
}

TEST_F(TextFilesTest, MissingFilesAndFoldersAreNotSaves) {
    EXPECT_FALSE(TextFiles::Exists(Save()));
    EXPECT_EQ(TextFiles::Read(Save()), std::nullopt);
    EXPECT_TRUE(log_.Empty()) << log_.All();  // a first run has no saves; nothing to report

    std::filesystem::create_directory(Save());
    EXPECT_FALSE(TextFiles::Exists(Save()));
    EXPECT_EQ(TextFiles::Read(Save()), std::nullopt);
    EXPECT_TRUE(log_.Contains("not a regular file")) << log_.All();
}

TEST_F(TextFilesTest, DeleteRemovesTheFileAndAcceptsAMissingOne) {
    WriteBytes(Save(), "old");
    EXPECT_TRUE(TextFiles::Delete(Save()));
    EXPECT_FALSE(TextFiles::Exists(Save()));
    EXPECT_TRUE(TextFiles::Delete(Save()));
    EXPECT_TRUE(log_.Empty()) << log_.All();

    std::filesystem::create_directories(Save() + "/inside");
    EXPECT_FALSE(TextFiles::Delete(Save()));
    EXPECT_TRUE(log_.Contains("cannot delete")) << log_.All();
}

TEST_F(TextFilesTest, ALeftoverTemporaryIsNeverReadAndIsReplacedByTheNextWrite) {
    WriteBytes(Save(), "saved");
    WriteBytes(Temp(), "half writ");
    EXPECT_EQ(TextFiles::Read(Save()), "saved");
    ASSERT_TRUE(TextFiles::WriteAtomic(Save(), "newer"));
    EXPECT_EQ(TextFiles::Read(Save()), "newer");
    EXPECT_EQ(TempCount(), 0);
}

// A file past the limit is refused from its size alone, so a planted giant costs no memory.
TEST_F(TextFilesTest, AFileOverTheLimitIsNotRead) {
    WriteBytes(Save(), std::string(100, 'x'));
    EXPECT_EQ(TextFiles::ReadBounded(Save(), 100).status, TextFiles::ReadStatus::Ok);
    EXPECT_TRUE(log_.Empty()) << log_.All();
    TextFiles::ReadResult over = TextFiles::ReadBounded(Save(), 99);
    EXPECT_EQ(over.status, TextFiles::ReadStatus::TooLarge);
    EXPECT_TRUE(over.text.empty());
    EXPECT_TRUE(log_.Contains("over the limit")) << log_.All();

    std::filesystem::resize_file(Save(), 200ull << 20);  // sparse
    EXPECT_EQ(TextFiles::ReadBounded(Save()).status, TextFiles::ReadStatus::TooLarge);
    EXPECT_EQ(TextFiles::ReadBounded(folder_.File("none")).status, TextFiles::ReadStatus::Missing);
}

TEST_F(TextFilesTest, MoveAsideKeepsEveryDamagedCopy) {
    WriteBytes(Save(), "first");
    std::string a = TextFiles::MoveAside(Save());
    WriteBytes(Save(), "second");
    std::string b = TextFiles::MoveAside(Save());
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.starts_with(Save() + ".corrupt-")) << a;
    EXPECT_EQ(ReadBytes(a), "first");
    EXPECT_EQ(ReadBytes(b), "second");
    EXPECT_FALSE(TextFiles::Exists(Save()));
}

// Each way a write can fail keeps the old file as it was and leaves no temporary behind.
TEST_F(TextFilesTest, LinksPlantedInTheFolderAreNeverWrittenThrough) {
    std::string victim = folder_.File("elsewhere");
    WriteBytes(victim, "precious");
    WriteBytes(Save(), "old save");
    // The old fixed temporary name and one of a killed run's, both pointing outside.
    std::filesystem::create_symlink(victim, Save() + ".tmp");
    std::filesystem::create_symlink(victim, Temp());
    ASSERT_TRUE(TextFiles::WriteAtomic(Save(), "new save"));
    EXPECT_EQ(ReadBytes(victim), "precious");
    EXPECT_EQ(ReadBytes(Save()), "new save");
    EXPECT_EQ(TempCount(), 0);

    // A link in place of the save itself is replaced, its target untouched.
    std::filesystem::remove(Save());
    std::filesystem::create_symlink(victim, Save());
    ASSERT_TRUE(TextFiles::WriteAtomic(Save(), "newest"));
    EXPECT_FALSE(std::filesystem::is_symlink(Save()));
    EXPECT_EQ(ReadBytes(victim), "precious");
}

TEST_F(TextFilesTest, AMissingFolderFailsWithALogLine) {
    EXPECT_FALSE(TextFiles::WriteAtomic(folder_.File("missing/save.txt"), "x"));
    EXPECT_TRUE(log_.Contains("cannot save")) << log_.All();
}

TEST_F(TextFilesTest, TheRenameFailingRemovesTheTemporary) {
    std::filesystem::create_directories(Save() + "/inside");
    EXPECT_FALSE(TextFiles::WriteAtomic(Save(), "new save"));
    EXPECT_TRUE(log_.Contains("renaming")) << log_.All();
    EXPECT_TRUE(std::filesystem::is_directory(Save() + "/inside"));
    EXPECT_EQ(TempCount(), 0);
}

// The disk filling up halfway through: the file size limit makes the write fail part way.
TEST_F(TextFilesTest, AWriteFailingHalfwayKeepsTheOldFile) {
    WriteBytes(Save(), "old save");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(TextFiles::WriteAtomic(Save(), std::string(1024 * 1024, 'n')) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
    EXPECT_EQ(ReadBytes(Save()), "old save");
    EXPECT_EQ(TempCount(), 0);
}

// A large save whose every line names its generation. The numbers have a fixed width, so the
// child turns one generation into the next in place and spends its time in the writes.
class GenerationText {
  public:
    GenerationText() {
        Field("generation ");
        while (text_.size() < 1'000'000) Field("egg ", " at 1.25, 0, -3.5\n");
        Field("end ");
    }
    const std::string& For(int generation) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08d", generation);
        for (size_t at : fields_) text_.replace(at, 8, digits);
        return text_;
    }
    static int GenerationOf(const std::string& text) {
        return std::atoi(text.c_str() + std::min(text.size(), sizeof "generation"));
    }

  private:
    void Field(const char* before, const char* after = "\n") {
        text_ += before;
        fields_.push_back(text_.size());
        text_ += "00000000";
        text_ += after;
    }

    std::string text_;
    std::vector<size_t> fields_;
};

// A kill at any moment of a write leaves one generation's whole text under the name: the one the
// child last saw written, or the one it was writing.
TEST_F(TextFilesTest, AKilledWriteLeavesOneWholeGeneration) {
    GenerationText texts;
    ASSERT_TRUE(TextFiles::WriteAtomic(Save(), texts.For(0)));

    std::mt19937 random(std::random_device{}());
    int generation = 0;
    for (int round = 0; round < 10; ++round) {
        auto delay = std::chrono::microseconds(random() % 20000);
        SCOPED_TRACE("round " + std::to_string(round) + ", delay " + std::to_string(delay.count()) +
                     " us");
        int start = generation + 1;
        auto outcome = testing::RunAndKill(
            [&](const std::function<void(int)>& report) {
                for (int g = start; g < start + 5000; ++g) {
                    if (!TextFiles::WriteAtomic(Save(), texts.For(g))) ::_exit(2);
                    report(g);
                }
            },
            delay);
        ASSERT_TRUE(outcome.killed);
        ASSERT_TRUE(outcome.lastReported.has_value());

        std::optional<std::string> text = TextFiles::Read(Save());
        ASSERT_TRUE(text.has_value());
        generation = GenerationText::GenerationOf(*text);
        EXPECT_GE(generation, *outcome.lastReported);
        EXPECT_LE(generation, *outcome.lastReported + 1);
        ASSERT_TRUE(*text == texts.For(generation))
            << "a broken or mixed file of " << text->size() << " bytes";
    }
}

}  // namespace
}  // namespace platform
