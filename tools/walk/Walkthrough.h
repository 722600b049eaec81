// Walks the shipped setup folder's wizard and the uninstaller like a user who takes the
// defaults, saving a screenshot of every window on the way. Used by the headless main command
// and by the product's round-trip tests.
#pragma once

#include "tools/uidriver/UiDriver.h"

#include <string>
#include <vector>

namespace walk {

// What the product registered and where it went, read back from the machine after setup.
struct InstalledProduct {
    std::string appDir;                  // the user-data value AppDir
    std::string shortcutFolder;          // the program folder (user-data value AppShortcutFolder)
    std::string uninstallString;         // the uninstall entry's UninstallString
    std::string displayName;             // the uninstall entry's DisplayName
    std::vector<std::string> shortcuts;  // full paths of the files in the program folder
};

struct InstallOptions {
    std::string setupFolder;           // Windows path of the folder holding setup.exe
    std::string language;              // entry to pick on the Language page; "" keeps the default
    std::string shotPrefix = "setup";  // screenshot names start with this
    bool startGame = true;       // keep the Finish page's "run" box as it is and look at the game
    bool viewReadme = false;     // check the Finish page's readme box, look at the viewer, close it
    bool imitation = false;      // run setup.exe -i
    int reinstallAnswer = 1060;  // button to press when setup finds the product installed:
                                 // 1060 No (install again), 1059 Yes (remove it; walked too)
};

struct PageSeen {
    std::string caption;
    std::string screenshot;          // Windows path of the PNG, "" when none could be saved
    std::vector<std::string> texts;  // the texts of the page's controls, as shown
};

struct UninstallResult {
    DWORD exitCode = 0xFFFFFFFF;
    std::vector<PageSeen> windows;
    std::string closingText;  // the removal dialog's closing line
    std::string failure;
};

struct InstallResult {
    DWORD exitCode = 0xFFFFFFFF;
    std::vector<PageSeen> pages;  // every wizard page in the order it opened
    bool gameShown = false;       // the installed game's window appeared
    std::string readmeViewer;     // caption of the window that showed the readme; "" when none
    bool reinstallAsked = false;  // setup showed its reinstall question
    std::string targetFolder;     // what the destination page proposed
    std::string failure;          // why the walk stopped early; "" when it went through
    // After "Yes" in the reinstall question: the removal by the uninstaller that setup started.
    UninstallResult removal;
};

// Runs setup.exe and presses Next (Yes on the licence page, Finish at the end) on every page.
InstallResult install(const InstallOptions& options);

// Starts the registered UninstallString (with environment added to the walk's own), confirms,
// waits for the removal to end, presses OK and waits until the uninstaller's relaunched copy has
// ended by itself.
UninstallResult uninstall(const std::string& uninstallString, const std::string& shotPrefix,
                          const ui::Environment& environment = {});

// The registry's account of the installed product; empty fields when it is not installed.
InstalledProduct readInstalledProduct();

}  // namespace walk
