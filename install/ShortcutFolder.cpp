// Path arithmetic of the shortcut handler.
#include "install/ShortcutFolder.h"

#include "common/PathText.h"

std::string shortcutFolderOf(const std::string& linkPath) {
    const std::size_t slash = pathtext::lastSeparator(linkPath);
    return slash == std::string::npos ? std::string() : linkPath.substr(0, slash);
}

std::vector<std::string> shortcutFolderLevels(const std::string& folder) {
    std::vector<std::string> levels;
    const bool drive = folder.size() >= 2 && folder[1] == ':';
    const std::size_t first = drive ? 3 : 1;
    for (std::size_t i = first;
         (i = pathtext::findSeparator(folder, i)) != std::string::npos && i + 1 < folder.size();
         ++i)
        levels.push_back(folder.substr(0, i));
    return levels;
}
