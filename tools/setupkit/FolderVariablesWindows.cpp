// The running system's folders and keys, asked for the way setup asks for them.
#include "tools/setupkit/FolderVariables.h"

#include "common/FileSystem.h"
#include "common/RegKey.h"
#include "common/Registry.h"
#include "setup/config/WindowsSystemFolders.h"

#include <windows.h>

namespace setupkit {

// Answers from the running machine: the folder source is built on the first call and kept, while
// folder and key tests look afresh, so a plan depends on where it is made.
const SystemFolders& targetSystem() {
    static const WindowsSystemFolders system;
    return system;
}

std::string setupDirOf(const std::string& folder) {
    char path[MAX_PATH] = {};
    const DWORD n = GetFullPathNameA(folder.c_str(), MAX_PATH, path, nullptr);
    std::string full = n > 0 && n < MAX_PATH ? std::string(path) : folder;
    while (full.size() > 3 && (full.back() == '\\' || full.back() == '/')) full.pop_back();
    return full;
}

bool foldersAreLive() { return true; }

bool folderExistsBefore(const std::string& path, const SettingsTable&) {
    return win::folderExists(path);
}

bool keyExistsBefore(const std::string& root, const std::string& path) {
    const HKEY base = registryRootKey(root);
    if (base == nullptr) return false;
    win::RegKey key;
    return key.open(base, path, KEY_READ) == ERROR_SUCCESS;
}

}  // namespace setupkit
