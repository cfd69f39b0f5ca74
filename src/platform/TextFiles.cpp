/*
 * Reads, replaces, deletes and sets aside whole files through POSIX calls, reporting failure by
 * return value and log line rather than by exception. Reading opens first and then checks the open
 * descriptor, so the checks and the bytes concern the same file. Writing goes through a temporary
 * file in the same folder, in a fixed order: clear leftovers, create, write, sync, close, rename,
 * sync the folder. The only state shared between helpers is errno, so its text has to be taken
 * before another system call can change it.
 */
#include "platform/TextFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace platform::TextFiles {

using engine::Log;

namespace {

std::string Reason() {
    return std::strerror(errno);
}

// A bare name such as "save.txt" has no parent part, so it gives "." and the current folder can
// still be opened and listed.
std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// write may take only part of the data: after 4096 of 10000 bytes the loop goes on with the other
// 5904. On false, errno still holds the cause for the caller's message.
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
    // EINVAL means the descriptor does not support syncing, so it passes without a warning.
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
        Log::Warning("files: cannot sync the folder " + folder + ": " + Reason());
    }
    if (fd >= 0) ::close(fd);
}

}  // namespace

// The text has no characters that need care in a file name, and its 15 characters plus the
// terminator fit the 32 byte array.
std::string CorruptSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return std::string(".corrupt-") + text;
}

namespace {

// Temporaries of this path that a killed run left; with the folder locked no one else writes.
void RemoveStaleTemps(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::string prefix = fs::path(path).filename().string() + kTempSuffix;
    // With the error argument, a folder that cannot be opened gives an empty loop instead of an
    // exception; the save then goes on and reports its own failure.
    for (const auto& entry : fs::directory_iterator(FolderOf(path), error)) {
        if (entry.path().filename().string().starts_with(prefix))
            ::unlink(entry.path().c_str());  // a planted link is removed, never followed
    }
}

}  // namespace

// stat follows links, so a link to a regular file counts too. If stat fails for whatever reason,
// the answer is false.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

ReadResult ReadBounded(const std::string& path, size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer; the regular file
    // check below then turns the pipe away.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
        if (errno != ENOENT) Log::Warning("files: cannot open " + path + ": " + Reason());
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::Warning("files: " + path + " is not a regular file");
        ::close(fd);
        result.status = ReadStatus::Unreadable;
        return result;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        Log::Warning("files: " + path + " is " + std::to_string(info.st_size) +
                     " bytes, over the limit of " + std::to_string(maxBytes) + "; not read");
        ::close(fd);
        result.status = ReadStatus::TooLarge;
        return result;
    }
    result.text.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    // Reads up to the end of the file instead of trusting the size from fstat, which may be out of
    // date by now. That size only serves the early refusal and the reserve.
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            Log::Warning("files: cannot read " + path + ": " + Reason());
            ::close(fd);
            // What was read so far is dropped, so a caller never gets part of a file as its text.
            return {ReadStatus::Unreadable, {}};
        }
        // The file grew while being read.
        if (result.text.size() + static_cast<size_t>(got) > maxBytes) {
            Log::Warning("files: " + path + " grew past the limit of " + std::to_string(maxBytes) +
                         " bytes while being read");
            ::close(fd);
            return {ReadStatus::TooLarge, {}};
        }
        result.text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

std::optional<std::string> Read(const std::string& path, size_t maxBytes) {
    ReadResult result = ReadBounded(path, maxBytes);
    if (result.status != ReadStatus::Ok) return std::nullopt;
    return std::move(result.text);
}

bool WriteAtomic(const std::string& path, const std::string& text) {
    // Has to come before mkostemp: the new temporary's name starts with the same prefix and would
    // be removed as well.
    RemoveStaleTemps(path);
    // mkostemp creates with O_EXCL: a link already at the name fails it instead of being followed.
    std::string temp = path + kTempSuffix + "XXXXXX";
    // Replaces the six X in place, so from here on temp holds the real name for the rename, the
    // unlink and the messages.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    // mkostemp creates the file readable by its owner only; the rename would carry that mode over
    // to the saved file.
    if (fd >= 0) ::fchmod(fd, 0644);
    if (fd < 0) {
        Log::Error("files: cannot save " + path + ": cannot create " + temp + ": " + Reason());
        return false;
    }
    const char* failed = nullptr;
    if (!WriteAll(fd, text))
        failed = "writing";
    else if (::fsync(fd) != 0)
        failed = "syncing";
    // Taken before close, which may overwrite errno.
    std::string reason = failed ? Reason() : "";
    // close can report a write error that was held back. An earlier failure keeps its own reason,
    // and the descriptor is closed on either path.
    if (::close(fd) != 0 && !failed) {
        failed = "closing";
        reason = Reason();
    }
    // Only a fully written, synced and closed file gets this far, so the name never points to
    // partial content.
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
    // ENOENT counts as success because the caller wants the file gone, not to have removed it
    // itself.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error("files: cannot delete " + path + ": " + Reason());
    return false;
}

std::string MoveAside(const std::string& path) {
    std::string aside = path + CorruptSuffix();
    struct stat info {};
    // lstat also sees a link whose target is missing, so that name counts as taken. A second
    // damaged file in the same second gets "-2", the next "-3".
    for (int n = 2; ::lstat(aside.c_str(), &info) == 0; ++n)
        aside = path + CorruptSuffix() + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        Log::Error("files: cannot move the damaged " + path + " aside: " + Reason());
        return "";
    }
    return aside;
}

}  // namespace platform::TextFiles
