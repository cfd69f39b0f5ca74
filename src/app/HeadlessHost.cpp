#include "app/HeadlessHost.h"

#include <fstream>
#include <iostream>

#include "app/ScriptDriver.h"
#include "app/Session.h"

namespace app {

int RunHeadless(const CommandLine& options) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << "cannot read the script " << options.script << '\n';
            return 2;
        }
        in = &file;
    }
    Session session(options);
    ScriptDriver driver(session, std::cout, std::cerr);
    int status = driver.Run(*in);
    // The end of a script closes the game the way the window's close button does.
    session.Quit();
    return status;
}

}  // namespace app
