#pragma once

#include <string>

namespace platform {

// The page's lasting storage behind the data folder. In the browser the folder lives in memory;
// its save files are kept in the page's local storage, one entry per file holding the whole
// file, written synchronously so that a page closing right after a save keeps it. Temporary
// files, logs and event logs stay in memory. Outside the browser both calls do nothing.
namespace BrowserStorage {

// Fills the folder (made when missing) with the files stored for it; returns how many.
int Restore(const std::string& folder);
// Stores every save file of the folder whose content changed since the last call, and forgets
// stored files that are gone. False (and a console error) when the storage refused one.
bool Store(const std::string& folder);

}  // namespace BrowserStorage

}  // namespace platform
