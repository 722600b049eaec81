// Creating a folder with every missing level above it.
#pragma once

#include "install/FolderLevels.h"

#include <string>
#include <vector>

struct FolderCreation {
    bool created = false;         // the whole path was created by the last attempt
    unsigned long lastError = 0;  // the system's error of the last attempt when not created
    std::vector<std::string> createdLevels;  // every level this call created, top down
};

// Removes one trailing backslash, tries the whole path, and when that fails creates the levels
// of folderLevels() from the top down, then the whole path.
FolderCreation createFolderLevels(const std::string& path, NetworkRoot root);
