#pragma once

#include <memory>
#include <string>

namespace platform {

// One copy of the game per data folder: an exclusive flock on "hatchery.lock" in the folder,
// held for as long as this object lives. The kernel drops it when the process dies, however it
// dies, so a crash never leaves a stale lock.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "hatchery.lock";

    enum class Outcome { Acquired, HeldElsewhere, Unavailable };
    struct Result {
        Outcome outcome = Outcome::Unavailable;
        std::unique_ptr<DataFolderLock> lock;  // set when acquired
        std::string problem;                   // why not, for the log or the player
    };

    // Never waits. Unavailable means the lock file cannot be made (a read-only folder, a link in
    // its place); the caller decides whether to run unguarded.
    static Result Acquire(const std::string& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace platform
