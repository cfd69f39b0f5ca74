/*
 * Takes an exclusive lock on a file in the data folder and ties it to the returned object's life.
 * Acquire opens, locks, then writes the process number, in that order. Closing the descriptor
 * releases the lock; the file itself stays.
 */
#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder) {
    Result result;
    std::string path = folder + "/" + kFileName;
    // There is no O_TRUNC, so a copy that loses the race leaves the holder's number intact.
    // O_CLOEXEC keeps programs started later from inheriting the lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.problem = "cannot open " + path + ": " + std::strerror(errno);
        return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            result.outcome = Outcome::HeldElsewhere;
            result.problem = "another copy of the game is using the data folder " + folder;
        } else {
            result.problem = "cannot lock " + path + ": " + std::strerror(error);
        }
        return result;
    }
    // The holder's process number, for whoever looks at the folder.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.data(), pid.size()) < 0) {
        // Only informative; the lock itself holds.
    }
    result.outcome = Outcome::Acquired;
    result.lock.reset(new DataFolderLock(fd));
    return result;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
