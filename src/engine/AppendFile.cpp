/*
 * Appends text through one descriptor and counts the file's bytes in size_, so Append can tell
 * when to rotate without asking the kernel. Open has to succeed first. An fd_ of -1 means closed,
 * and Append then returns false until Open is called again.
 */
#include "engine/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

AppendFile::AppendFile(std::string path, size_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

AppendFile::~AppendFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool AppendFile::Open(std::string& problem) {
    if (fd_ >= 0) return true;
    return OpenFd(problem);
}

bool AppendFile::OpenFd(std::string& problem) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        problem = "cannot open " + path_ + ": " +
                  (errno == ELOOP ? std::string("it is a symbolic link") : std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = path_ + " is not a regular file";
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    // Counting starts from what the file already holds, so the limit spans runs.
    size_ = static_cast<size_t>(info.st_size);
    return true;
}

void AppendFile::Rotate() {
    ::close(fd_);
    fd_ = -1;
    // rename replaces a link at the old name itself, never what it points to.
    std::string old = path_ + ".1";
    ::rename(path_.c_str(), old.c_str());
    std::string problem;
    OpenFd(problem);
}

bool AppendFile::Append(std::string_view text) {
    if (fd_ < 0) return false;
    // Tested before writing, so a text is not split across two files: with a limit of 100 and 90
    // bytes present, 20 more rotate first. An empty file takes a text of any length.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        Rotate();
        if (fd_ < 0) return false;
    }
    while (!text.empty()) {
        ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        size_ += static_cast<size_t>(n);
        // A write may accept only part of the text; the loop goes on with the remainder.
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace engine
