#include "platform/TextFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"

namespace platform::TextFiles {

using engine::Log;

namespace {

std::string Reason() {
    return std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the new content is
// in place anyway, so this only warns.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
        Log::Warning("files: cannot sync the folder " + folder + ": " + Reason());
    }
    if (fd >= 0) ::close(fd);
}

}  // namespace

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> Read(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Warning("files: cannot open " + path + ": " + Reason());
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::Warning("files: " + path + " is not a regular file");
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            Log::Warning("files: cannot read " + path + ": " + Reason());
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

bool WriteAtomic(const std::string& path, const std::string& text) {
    std::string temp = path + kTempSuffix;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("files: cannot save " + path + ": cannot create " + temp + ": " + Reason());
        return false;
    }
    const char* failed = nullptr;
    if (!WriteAll(fd, text))
        failed = "writing";
    else if (::fsync(fd) != 0)
        failed = "syncing";
    std::string reason = failed ? Reason() : "";
    if (::close(fd) != 0 && !failed) {
        failed = "closing";
        reason = Reason();
    }
    if (!failed && ::rename(temp.c_str(), path.c_str()) != 0) {
        failed = "renaming";
        reason = Reason();
    }
    if (failed) {
        ::unlink(temp.c_str());
        Log::Error("files: cannot save " + path + ": " + failed + " " + temp +
                   " failed: " + reason + "; the old file is kept");
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

bool Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error("files: cannot delete " + path + ": " + Reason());
    return false;
}

}  // namespace platform::TextFiles
