// The staging folder's leftovers, for the next run of setup and for the uninstaller.
#include "install/log/StagingLeftovers.h"

#include "common/WinHandles.h"
#include "install/log/TemporaryName.h"

#include <windows.h>

#include <vector>

void removeStagingLeftovers(const std::string& parent) {
    std::string folder = parent;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    if (folder.empty()) return;
    folder += std::string("\\") + kStagingFolderName;

    WIN32_FIND_DATAA found;
    win::FindHandle find(FindFirstFileA((folder + "\\*").c_str(), &found));
    if (!find) return;  // no staging folder: the usual case
    std::vector<std::string> leftovers;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            isSetupTemporaryName(found.cFileName))
            leftovers.push_back(folder + "\\" + found.cFileName);
    } while (FindNextFileA(find.get(), &found));
    find.reset();
    for (const std::string& path : leftovers) DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
}
