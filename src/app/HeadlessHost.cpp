/*
 * Chooses the script source, takes the data folder, then lets a ScriptDriver feed commands to a
 * Session until the script ends.
 */
#include "app/HeadlessHost.h"

#include <fstream>
#include <iostream>

#include "app/DataFolderGuard.h"
#include "app/HostGuard.h"
#include "app/ScriptDriver.h"
#include "app/Session.h"

namespace app {

int RunHeadless(const CommandLine& options) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (options.script != "-") {
        // Opened before the folder is locked, so an unreadable script ends the run without
        // touching the farm.
        file.open(options.script);
        if (!file) {
            std::cerr << "cannot read the script " << options.script << '\n';
            return 2;
        }
        in = &file;
    }
    // Declared before the session and so destroyed after it: the lock object outlives the session
    // that uses the folder.
    std::unique_ptr<platform::DataFolderLock> lock;
    if (std::string refusal; !GuardDataFolder(options, lock, refusal)) {
        std::cerr << "hatchery: " << refusal << '\n';
        return kFolderInUseStatus;
    }
    InstallStopSignals();
    Session session(options);
    ScriptDriver driver(session, std::cout, std::cerr);
    int status = RunGuarded(session, [&] { return driver.Run(*in); });
    // The end of a script closes the game the way the window's close button does.
    session.Quit();
    return status;
}

}  // namespace app
