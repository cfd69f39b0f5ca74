/*
 * Makes sure the data folder exists, tries to lock it, and turns the outcome into going on or
 * refusing. Only a lock held elsewhere refuses; the other outcomes let the game run, with or
 * without a lock.
 */
#include "app/DataFolderGuard.h"

#include "engine/Log.h"
#include "platform/DataFolder.h"

namespace app {

bool GuardDataFolder(const CommandLine& options, std::unique_ptr<platform::DataFolderLock>& lock,
                     std::string& refusal) {
    platform::DataFolder folder(options.dataDir);
    // A folder that cannot be made is reported by the session; there is nothing to guard.
    if (!folder.Ensure()) return true;
    auto result = platform::DataFolderLock::Acquire(folder.Path());
    switch (result.outcome) {
        case platform::DataFolderLock::Outcome::Acquired:
            // Ownership passes to the caller, because anything left in result would be destroyed
            // when this function returns.
            lock = std::move(result.lock);
            return true;
        case platform::DataFolderLock::Outcome::HeldElsewhere:
            refusal = "Hatchery is already running on this farm (" + folder.Path() +
                      "). Close the other copy first.";
            return false;
        case platform::DataFolderLock::Outcome::Unavailable:
            engine::Log::Warning("data folder: " + result.problem +
                                 "; running without guarding against a second copy");
            return true;
    }
    return true;
}

}  // namespace app
