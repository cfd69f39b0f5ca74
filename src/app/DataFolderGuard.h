#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/DataFolderLock.h"

namespace app {

// The exit status of a copy refused because another one holds the data folder.
inline constexpr int kFolderInUseStatus = 2;

// Takes the data folder for this run before anything in it is touched. When another copy holds
// it, returns false with the message to show the player; the caller exits without touching the
// folder. A folder that cannot be locked at all (read-only) is used unguarded, with a warning.
bool GuardDataFolder(const CommandLine& options, std::unique_ptr<platform::DataFolderLock>& lock,
                     std::string& refusal);

}  // namespace app
