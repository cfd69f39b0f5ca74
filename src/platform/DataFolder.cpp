/*
 * Decides where the game's data folder lies, creates it on demand and hands out paths of files
 * directly inside it. The constructor only resolves the path and touches nothing on disk; File
 * calls Ensure, which creates the folder and remembers success in ensured_. Failures are logged
 * and reported through return values.
 */
#include "platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace platform {

namespace fs = std::filesystem;
using engine::Log;

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// HOME comes first; the user database is asked only when it is unset or empty.
std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return "";
}

// Normalising is done on the text alone, without following links: "saves/../data" started from
// /home gives "/home/data". If the current folder cannot be found, the path is only normalised.
std::string Absolute(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal().string();
}

}  // namespace

DataFolder::DataFolder(std::string_view overridePath) : path_(Resolve(overridePath)) {}

std::string DataFolder::Resolve(std::string_view overridePath) {
    if (!overridePath.empty()) return Absolute(fs::path(overridePath));
    // The base directory rules ignore relative values.
    std::string xdg = Env("XDG_DATA_HOME");
    // XDG_DATA_HOME=/data gives "/data/hatchery", while a relative "data" falls through to the
    // home folder.
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return Absolute(fs::path(xdg) / kAppName);
    std::string home = HomeFolder();
    if (!home.empty()) return Absolute(fs::path(home) / ".local" / "share" / kAppName);
    Log::Warning("data folder: no home folder is known; using ./hatchery-data");
    return Absolute(fs::path("hatchery-data"));
}

bool DataFolder::Ensure() const {
    // Only success is remembered, so after a failure the next call tries again.
    if (ensured_) return true;
    std::error_code error;
    fs::create_directories(path_, error);
    // create_directories also returns false for a folder that already exists, so its result is not
    // used; the error code and is_directory decide.
    if (error || !fs::is_directory(path_, error)) {
        Log::Error("data folder: cannot create " + path_ + ": " +
                   (error ? error.message() : std::string("a file is in the way")));
        return false;
    }
    ensured_ = true;
    return true;
}

bool DataFolder::IsPlainFileName(std::string_view name) {
    // The length 2 is needed for the NUL to count as one of the characters searched for. The ".."
    // test looks anywhere in the name, so "a..b" is refused as well.
    return !name.empty() && name != "." && name.find("..") == std::string_view::npos &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::string DataFolder::File(std::string_view name) const {
    if (!IsPlainFileName(name)) {
        Log::Warning("data folder: refusing the file name \"" + std::string(name) +
                     "\": not a plain file name");
        return "";
    }
    // The path is returned even when this fails; Ensure has then logged why.
    Ensure();
    return (fs::path(path_) / name).string();
}

int DataFolder::DeleteFilesExcept(std::initializer_list<std::string_view> keep) const {
    std::error_code ec;
    int deleted = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_, ec)) {
        std::string name = entry.path().filename().string();
        bool kept = false;
        for (std::string_view k : keep) kept = kept || name == k;
        // A symbolic link is removed itself, never what it points at.
        if (kept || (!entry.is_regular_file(ec) && !entry.is_symlink(ec))) continue;
        std::error_code removeError;
        // remove returns false without an error when the file is already gone; that is neither
        // counted nor logged.
        if (fs::remove(entry.path(), removeError))
            ++deleted;
        else if (removeError)
            Log::Error("data folder: cannot delete " + entry.path().string() + ": " +
                       removeError.message());
    }
    if (ec) Log::Error("data folder: cannot list " + path_ + ": " + ec.message());
    return deleted;
}

}  // namespace platform
