// setupkit: the packager's tool for a setup folder (Setup.ini, the language files, setup.zip):
// check and explain read it with the code setup and uninstall use and never change it; pack
// makes it from a staging folder.
#include "tools/setupkit/Commands.h"
#include "tools/setupkit/Windows1252.h"

#include <cstring>
#include <iostream>
#include <sstream>

#ifndef _WIN32
#include <clocale>
#include <langinfo.h>
#endif

namespace {

struct Command {
    const char* name;
    int (*run)(const setupkit::Arguments&, std::ostream&, std::ostream&);
    const char* usage;
    // Its report quotes the setup folder's texts, which are Windows-1252 like everything setup
    // reads (pack's speaks of the staging folder, whose names are the system's own).
    bool windows1252Report;
};

// One line per sub-command.
const Command kCommands[] = {
    {"check", setupkit::runCheck, "check FOLDER                 find mistakes before setup does",
     true},
    {"explain", setupkit::runExplain,
     "explain FOLDER [--lang NAME] [--list]  what installing and removing will do", true},
    {"pack", setupkit::runPack,
     "pack [--time SECONDS] [--single-file NAME.exe] [--sign CERT --key KEY | --sign PKCS12]\n"
     "       [--pass-file FILE] STAGING FOLDER  setup.zip and its records from a staging "
     "folder;\n"
     "       the single-file download; signatures",
     false},
};

// True where the report must be turned into UTF-8 to show as setup would show it: natively,
// under a UTF-8 locale. (A Windows console takes the ANSI bytes as they are.)
bool utf8Terminal() {
#ifdef _WIN32
    return false;
#else
    if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
#endif
}

int usage(std::ostream& err) {
    err << "usage: setupkit COMMAND ...\n";
    for (const Command& command : kCommands) err << "  setupkit " << command.usage << "\n";
    return setupkit::kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(std::cerr);
    const setupkit::Arguments args(argv + 2, argv + argc);
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        if (!command.windows1252Report || !utf8Terminal()) {
            const int code = command.run(args, std::cout, std::cerr);
            std::cout.flush();
            return code;
        }
        std::ostringstream out, err;
        const int code = command.run(args, out, err);
        std::cout << setupkit::windows1252ToUtf8(out.str());
        std::cerr << setupkit::windows1252ToUtf8(err.str());
        std::cout.flush();
        return code;
    }
    std::cerr << "setupkit: unknown command \"" << argv[1] << "\"\n";
    return usage(std::cerr);
}
