// Splitting a folder path into the levels created one after the other.
#include "install/FolderLevels.h"

#include "common/PathText.h"

bool folderLevels(const std::string& path, NetworkRoot root, std::vector<std::string>& levels) {
    levels.clear();
    std::size_t start;  // the backslash after the root; levels end before later backslashes
    if (path.compare(0, 2, "\\\\") == 0) {
        const std::size_t afterServer = pathtext::findSeparator(path, 2);
        if (afterServer == std::string::npos) return false;
        start = afterServer;
        if (root == NetworkRoot::ServerAndShare) {
            start = pathtext::findSeparator(path, afterServer + 1);
            if (start == std::string::npos) return false;
        }
    } else {
        start = pathtext::findSeparator(path);
        if (start == std::string::npos) return false;
    }
    for (std::size_t p = pathtext::findSeparator(path, start + 1); p != std::string::npos;
         p = pathtext::findSeparator(path, p + 1))
        levels.push_back(path.substr(0, p));
    levels.push_back(path);
    return true;
}

std::string withoutTrailingBackslash(const std::string& path) {
    if (pathtext::endsWithSeparator(path)) return path.substr(0, path.size() - 1);
    return path;
}
