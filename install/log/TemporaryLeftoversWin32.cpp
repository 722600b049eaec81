// Setup's leftover temporaries, for the next run of setup and for the uninstaller.
#include "install/log/TemporaryLeftovers.h"

#include "common/PathText.h"
#include "common/WinHandles.h"
#include "install/log/TemporaryName.h"

#include <windows.h>

namespace {

std::string withoutTrailingBackslash(std::string folder) {
    if (pathtext::endsWithSeparator(folder)) folder.pop_back();
    return folder;
}

}  // namespace

std::vector<std::string> setupTemporariesIn(const std::string& folder) {
    const std::string base = withoutTrailingBackslash(folder);
    std::vector<std::string> found;
    if (base.empty()) return found;
    WIN32_FIND_DATAA entry;
    const std::string pattern = base + "\\" + kTemporaryPrefix + "*" + kTemporarySuffix;
    win::FindHandle find(FindFirstFileA(pattern.c_str(), &entry));
    if (!find) return found;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            isSetupTemporaryName(entry.cFileName))
            found.push_back(base + "\\" + entry.cFileName);
    } while (FindNextFileA(find.get(), &entry));
    return found;
}

void removeStagingLeftovers(const std::string& parent) {
    const std::string base = withoutTrailingBackslash(parent);
    if (base.empty()) return;
    const std::string folder = base + "\\" + kStagingFolderName;
    // No staging folder, the usual case, finds nothing.
    for (const std::string& path : setupTemporariesIn(folder)) DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
}
