// Creating folders level by level.
#include "install/FolderChain.h"

#include <windows.h>

FolderCreation createFolderLevels(const std::string& rawPath, NetworkRoot root) {
    FolderCreation result;
    const std::string path = withoutTrailingBackslash(rawPath);
    if (CreateDirectoryA(path.c_str(), nullptr)) {
        result.created = true;
        result.createdLevels.push_back(path);
        return result;
    }
    result.lastError = GetLastError();
    // An existing folder has existing parents: every level would fail the same way.
    if (result.lastError == ERROR_ALREADY_EXISTS) return result;

    std::vector<std::string> levels;
    if (!folderLevels(path, root, levels)) return result;
    for (const std::string& level : levels) {
        result.created = CreateDirectoryA(level.c_str(), nullptr) != 0;
        result.lastError = result.created ? 0 : GetLastError();
        if (result.created) result.createdLevels.push_back(level);
    }
    return result;
}
