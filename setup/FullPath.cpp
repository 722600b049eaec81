// Resolving a folder the user named to a full path.
#include "setup/FullPath.h"

#include <windows.h>

#include <vector>

std::string fullPath(const std::string& folder) {
    DWORD needed = ::GetFullPathNameA(folder.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return folder;
    std::vector<char> buffer(needed + 1, '\0');
    DWORD length = ::GetFullPathNameA(folder.c_str(), needed + 1, buffer.data(), nullptr);
    if (length == 0 || length > needed) return folder;
    return std::string(buffer.data(), length);
}
