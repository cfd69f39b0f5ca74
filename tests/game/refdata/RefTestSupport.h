#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"

namespace game::testing {

// A fresh world whose log is captured, so each test sees only its own lines.
class LogFixture : public ::testing::Test {
  protected:
    LogFixture() : world_(engine::WorldOptions::Quiet()) { world_.log().StartCapture(); }

    const std::vector<engine::LogLine>& Lines() { return world_.log().Captured(); }
    bool Logged(std::string_view needle) { return world_.log().CapturedContains(needle); }
    // Warning and error lines, the ones a clean load must not produce.
    std::vector<std::string> Problems() {
        std::vector<std::string> out;
        for (const auto& line : Lines())
            if (line.level != engine::LogLevel::Info) out.push_back(line.text);
        return out;
    }
    void ClearLog() { world_.log().ClearCaptured(); }

    engine::World world_;
};

// A scratch asset folder with a refdata/ subfolder, removed afterwards.
class ScratchAssets {
  public:
    ScratchAssets() {
        std::random_device device;
        root_ = std::filesystem::temp_directory_path() /
                ("hatchery-refdata-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(root_ / "refdata");
    }
    ~ScratchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    void Write(const std::string& table, std::string_view text) const {
        std::ofstream out(root_ / "refdata" / (table + ".txt"), std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::string root() const { return root_.string(); }

  private:
    std::filesystem::path root_;
};

}  // namespace game::testing
