// Where the uninstaller's temporary copy lives: a new folder of its own below the temporary
// folder, under a name nobody can guess, holding the one program file.
#pragma once

#include <string>

#include "common/WinHandles.h"

namespace uninstall {

// The copy, placed and held. While file is open nobody can write, rename or delete the program
// file, so the process started from path runs exactly the bytes that were copied.
struct PlacedCopy {
    std::string path;  // empty when no copy could be placed
    win::Handle file;
};

// Makes the folder "Del" + 16 unpredictable hex digits in temporaryFolder (ending in a
// backslash), new, and copies program into it as that name + ".tmp"; then opens the copy
// without write or delete sharing and checks that it holds program's bytes. Empty path when
// any step fails (nothing is left behind then).
PlacedCopy placeCopy(const std::string& program, const std::string& temporaryFolder);

// Schedules the copy's own program file for deletion at the next restart, and its folder after
// it when that is a folder placeCopy made in temporaryFolder.
void scheduleCopyDeletion(const std::string& copyPath, const std::string& temporaryFolder);

}  // namespace uninstall
