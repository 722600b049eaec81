// Writes shell links through the shortcut handler into the folder given on the command line, for
// a reader independent of Windows (check_links_with_lnkinfo.sh) to check.
#include "TestSetup.h"

#include "install/ErrorLog.h"
#include "install/ShortcutRecordHandler.h"
#include "install/log/InstallLog.h"

#include <cstdio>
#include <string>

// Writes one link with every field and one with only a target, then turns the handler's error
// texts into the exit code: 0 for none, 1 for an error text or an exception, 2 for wrong usage.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shortcut_oracle_writer <folder>\n");
        return 2;
    }
    // Give an absolute path without a comma: TestSetup changes the current directory, and the path
    // becomes one field of a comma record.
    const std::string folder = argv[1];
    try {
        const std::string zip = regtest::storedZip({});
        regtest::TestSetup setup(
            "oracle", regtest::crlf({"[SETUP_INFO]", "DefaultInstallationPath=C:\\Oracle"}), &zip);
        InstallLog log(setup.config().appDir(), false);
        ErrorLog errors(setup.config().appDir(), log);
        {
            // No status window is passed. The block ends the handler before its errors are
            // counted.
            ShortcutRecordHandler handler(log, errors, nullptr, setup.expander());
            handler.process("s," + folder +
                            "\\Full,C:\\Games\\Golf\\golf.exe,-course "
                            "2,C:\\Games\\Golf\\golf.ico,2,3,C:\\Games\\Golf");
            handler.process("shortcut," + folder + "\\Plain,C:\\Games\\Golf\\golf.exe");
        }
        for (const std::string& text : errors.texts())
            std::fprintf(stderr, "error: %s\n", text.c_str());
        return errors.texts().empty() ? 0 : 1;
    } catch (...) {
        std::fprintf(stderr, "setup failed\n");
        return 1;
    }
}
