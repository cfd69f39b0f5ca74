#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// Whole-file text access for the save files in the data folder.
namespace TextFiles {

// Temporary files a write goes through are named "<path>.tmp-XXXXXX"; they are never read as
// saves, and a write removes those an earlier crash left behind.
inline constexpr const char* kTempSuffix = ".tmp-";
// Far above any save the game writes; a larger file is not one of ours.
inline constexpr size_t kMaxReadBytes = 4u << 20;

enum class ReadStatus { Ok, Missing, Unreadable, TooLarge };
struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
};

// True for a regular file (not a folder).
bool Exists(const std::string& path);
// The whole content when it is a regular file of at most maxBytes; a larger file is not read
// at all. Unreadable and too large are logged, missing is silent.
ReadResult ReadBounded(const std::string& path, size_t maxBytes = kMaxReadBytes);
// The content when ReadBounded gives Ok, else nothing.
std::optional<std::string> Read(const std::string& path, size_t maxBytes = kMaxReadBytes);
// Replaces the file so that a crash at any moment leaves the old content or the new, never a
// part or no file: writes a new temporary file (created exclusively, so a link planted in the
// folder is never followed), syncs it, renames it over path and syncs the folder. On failure
// the temporary file is removed, the old file is untouched, and it logs and returns false.
bool WriteAtomic(const std::string& path, const std::string& text);
// True when no file remains (including when there was none); false and a log line otherwise.
bool Delete(const std::string& path);
// Renames a damaged file to "<path>.corrupt-<UTC time>" (with a number when that is taken) so
// that nothing writes over it. The new path, or "" (logged) when it cannot be moved.
std::string MoveAside(const std::string& path);
// ".corrupt-<UTC time>": what a damaged save's name gains when it is kept aside.
std::string CorruptSuffix();

}  // namespace TextFiles

}  // namespace platform
