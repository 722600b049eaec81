// setupkit: the packager's tool for a setup folder (Setup.ini, the language files, setup.zip):
// check and explain read it with the code setup and uninstall use and never change it; pack
// makes it from a staging folder.
#include "tools/setupkit/Commands.h"

#include <cstring>
#include <iostream>

namespace {

struct Command {
    const char* name;
    int (*run)(const setupkit::Arguments&, std::ostream&, std::ostream&);
    const char* usage;
};

// One line per sub-command.
const Command kCommands[] = {
    {"check", setupkit::runCheck, "check FOLDER                 find mistakes before setup does"},
    {"explain", setupkit::runExplain,
     "explain FOLDER [--lang NAME] [--list]  what installing and removing will do"},
    {"pack", setupkit::runPack,
     "pack [--time SECONDS] [--single-file NAME.exe] [--sign CERT --key KEY | --sign PKCS12]\n"
     "       [--pass-file FILE] STAGING FOLDER  setup.zip and its records from a staging "
     "folder;\n"
     "       the single-file download; signatures"},
};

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
        if (std::strcmp(argv[1], command.name) == 0) {
            const int code = command.run(args, std::cout, std::cerr);
            std::cout.flush();
            return code;
        }
    }
    std::cerr << "setupkit: unknown command \"" << argv[1] << "\"\n";
    return usage(std::cerr);
}
