#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/World.h"

namespace platform::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hatchery-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        return names;
    }

  private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A world of its own whose log lines are kept for the test to look at.
class CapturedLog {
  public:
    CapturedLog() : world_(Options()) { world_.log().StartCapture(); }
    bool Contains(std::string_view text) const { return world_.log().CapturedContains(text); }
    bool Empty() const { return world_.log().Captured().empty(); }
    size_t Count() const { return world_.log().Captured().size(); }
    std::string All() const {
        std::string all;
        for (const auto& line : world_.log().Captured()) all += line.text + "\n";
        return all;
    }
    void Clear() { world_.log().ClearCaptured(); }

  private:
    static engine::WorldOptions Options() {
        engine::WorldOptions options;
        options.logToStderr = false;
        return options;
    }

    mutable engine::World world_;
};

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Runs work in a child process and SIGKILLs it at a moment the child cannot see coming. work
// loops over generations 1, 2, ... and calls report(generation) once each is durable. The kill
// comes delay after the first report, so it lands at any point of a later generation.
// Returns the last generation the child reported, or nothing when it never reported.
struct KillOutcome {
    std::optional<int> lastReported;
    bool killed = false;  // false when the child ended on its own
};

inline KillOutcome RunAndKill(const std::function<void(const std::function<void(int)>&)>& work,
                              std::chrono::microseconds delay) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(fds[0]);
        // Only the child runs here: no test assertions, and _exit so that nothing of the
        // parent's (sanitizers, test framework) runs at exit.
        work([fd = fds[1]](int generation) {
            if (::write(fd, &generation, sizeof generation) != sizeof generation) ::_exit(3);
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    KillOutcome outcome;
    pollfd ready{fds[0], POLLIN, 0};
    if (::poll(&ready, 1, 10000) == 1) {
        int generation = 0;
        if (::read(fds[0], &generation, sizeof generation) == sizeof generation)
            outcome.lastReported = generation;
        if (delay.count() > 0) ::usleep(static_cast<useconds_t>(delay.count()));
    }
    outcome.killed = ::kill(pid, SIGKILL) == 0;
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.killed = outcome.killed && WIFSIGNALED(status);
    int generation = 0;
    while (::read(fds[0], &generation, sizeof generation) == sizeof generation)
        outcome.lastReported = generation;
    ::close(fds[0]);
    return outcome;
}

}  // namespace platform::testing
