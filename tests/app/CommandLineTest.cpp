/*
 * Checks that ParseCommandLine hands back an exit status when the command line asks for no run:
 * zero for --version, nonzero for an unknown option.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::optional<int> Parse(std::vector<std::string> args, app::CommandLine& out) {
    std::vector<char*> argv;
    // The pointers lead into args, a by-value copy, so they hold only until Parse returns.
    for (std::string& a : args) argv.push_back(a.data());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(CommandLine, VersionPrintsTheVersionAndEndsWell) {
    app::CommandLine options;
    testing::internal::CaptureStdout();
    std::optional<int> status = Parse({"hatchery", "--version"}, options);
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    // Searching at position 0 alone makes this a prefix test, whatever version follows.
    EXPECT_EQ(printed.rfind("hatchery ", 0), 0u) << printed;
}

TEST(CommandLine, AnUnknownOptionIsAnErrorNotARun) {
    app::CommandLine options;
    testing::internal::CaptureStderr();
    std::optional<int> status = Parse({"hatchery", "--no-such-thing"}, options);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
}

}  // namespace
