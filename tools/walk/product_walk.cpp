// The headless walk of the main commands: installs the shipped setup folder through its wizard
// (or removes the product through its registered uninstaller), screenshots every window, and
// prints where the product went.
//
//   product_walk install <setup folder> [language]
//   product_walk uninstall
//
// With a display the user answers the windows; the main commands then only start the program
// and wait until it and everything it started (the game from the Finish page, the uninstaller's
// relaunched copy) have ended, so that the Wine session is not closed under them:
//   product_walk attend <setup folder>
//   product_walk attend-uninstall
#include "tools/walk/Walkthrough.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The text after the last backslash: a file's name, or a path's last part.
std::string lastPart(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

void printProduct(const walk::InstalledProduct& p) {
    std::printf("  folder:          %s\n", p.appDir.c_str());
    // The shortcuts all lie in the program folder: its path once, then their names on one line.
    std::string place = p.shortcutFolder;
    std::string names;
    for (const std::string& s : p.shortcuts) {
        if (names.empty()) place = s.substr(0, s.find_last_of('\\'));
        names += (names.empty() ? "" : ", ") + lastPart(s);
    }
    std::printf("  program folder:  %s\n", place.c_str());
    std::printf("  shortcuts:       %s\n", names.empty() ? "(none)" : names.c_str());
    std::printf("  uninstall entry: %s (%s)\n", p.displayName.c_str(), p.uninstallString.c_str());
}

// One line a window: its caption and its screenshot's file name (the folder is said above).
void printWindows(const std::vector<walk::PageSeen>& seen) {
    for (const walk::PageSeen& s : seen) {
        std::printf("  %-40s %s\n", s.caption.c_str(), lastPart(s.screenshot).c_str());
    }
}

int runInstall(const std::string& folder, const std::string& language) {
    walk::InstallOptions options;
    options.setupFolder = ui::windowsPath(folder);
    options.language = language;
    walk::InstallResult r = walk::install(options);
    std::printf("Setup windows and their screenshots (in %s):\n", ui::screenshotDir().c_str());
    printWindows(r.pages);
    std::printf("setup ended with exit code %ld\n", static_cast<long>(r.exitCode));
    if (!r.failure.empty()) {
        std::printf("the walk stopped: %s\n", r.failure.c_str());
        return 1;
    }
    std::printf("the installed game %s\n",
                r.gameShown ? "started and showed its board" : "did not show its window");
    std::printf("Pebrix is installed:\n");
    printProduct(walk::readInstalledProduct());
    return r.exitCode == 0 && r.gameShown ? 0 : 1;
}

int runUninstall() {
    walk::InstalledProduct before = walk::readInstalledProduct();
    if (before.uninstallString.empty()) {
        std::printf("Pebrix is not installed (no uninstall entry).\n");
        return 1;
    }
    walk::UninstallResult r = walk::uninstall(before.uninstallString, "uninstall");
    std::printf("Uninstaller windows and their screenshots (in %s):\n",
                ui::screenshotDir().c_str());
    printWindows(r.windows);
    if (!r.failure.empty()) {
        std::printf("the walk stopped: %s\n", r.failure.c_str());
        return 1;
    }
    std::printf("removal said: %s\n", r.closingText.c_str());
    walk::InstalledProduct after = walk::readInstalledProduct();
    bool gone = after.uninstallString.empty() && after.appDir.empty();
    std::printf("%s\n", gone ? "Pebrix is removed: no uninstall entry and no user data are left."
                             : "Pebrix is still registered:");
    if (!gone) printProduct(after);
    return gone ? 0 : 1;
}

// Waits, without a time limit, until the program and everything it started have ended.
int attend(const std::string& command, const std::string& folder) {
    ui::Process first = ui::Process::start(command, folder);
    while (!first.waitForTreeExit(std::chrono::hours(1))) {
    }
    auto code = first.waitForExit(std::chrono::seconds(5));
    return code ? static_cast<int>(*code) : 0;
}

int attendUninstall() {
    walk::InstalledProduct p = walk::readInstalledProduct();
    if (p.uninstallString.empty()) {
        std::printf("Pebrix is not installed (no uninstall entry).\n");
        return 1;
    }
    std::printf("Starting %s\n", p.uninstallString.c_str());
    std::fflush(stdout);
    return attend(p.uninstallString, "");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc >= 3 && std::strcmp(argv[1], "install") == 0) {
            return runInstall(argv[2], argc >= 4 ? argv[3] : "");
        }
        if (argc == 2 && std::strcmp(argv[1], "uninstall") == 0) return runUninstall();
        if (argc == 3 && std::strcmp(argv[1], "attend") == 0) {
            std::string folder = ui::windowsPath(argv[2]);
            return attend(ui::quoteArgument(folder + "\\setup.exe"), folder);
        }
        if (argc == 2 && std::strcmp(argv[1], "attend-uninstall") == 0) return attendUninstall();
        std::fprintf(stderr,
                     "usage: product_walk install <setup folder> [language] | uninstall | attend "
                     "<setup folder> | attend-uninstall\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "product_walk: %s\n", e.what());
        return 1;
    }
}
