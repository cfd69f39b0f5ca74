#pragma once

#include <optional>
#include <string>

namespace platform {

// Whole-file text access for the save files in the data folder.
namespace TextFiles {

// The suffix of the temporary file a write goes through; such files are never read as saves.
inline constexpr const char* kTempSuffix = ".tmp";

// True for a regular file (not a folder).
bool Exists(const std::string& path);
// The whole content; nothing when the file is missing (silently) or unreadable (logged).
std::optional<std::string> Read(const std::string& path);
// Replaces the file so that a crash at any moment leaves the old content or the new, never a
// part or no file: writes "<path>.tmp", syncs it, renames it over path and syncs the folder.
// On failure the temporary file is removed, the old file is untouched, and it logs and returns
// false. A temporary left by an earlier crash is simply overwritten.
bool WriteAtomic(const std::string& path, const std::string& text);
// True when no file remains (including when there was none); false and a log line otherwise.
bool Delete(const std::string& path);

}  // namespace TextFiles

}  // namespace platform
