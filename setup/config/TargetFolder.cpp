// The target folder's one spelling (see TargetFolder.h).
#include "setup/config/TargetFolder.h"

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// "C:\", "\" and "\\": a root whose backslash is part of its name.
bool isRoot(const std::string& folder) {
    if (folder.size() == 3 && folder[1] == ':' && isSeparator(folder[2])) return true;
    return folder.find_first_not_of("\\/") == std::string::npos;
}

}  // namespace

std::string normalisedTargetFolder(std::string folder) {
    while (!folder.empty()) {
        const char last = folder.back();
        if (isSeparator(last)) {
            if (isRoot(folder)) break;
            folder.pop_back();
        } else if (last == '.' || last == ' ') {
            const std::size_t start = folder.find_last_of("\\/") + 1;
            if (folder.find_first_not_of('.', start) == std::string::npos) break;  // "." or ".."
            folder.pop_back();
        } else {
            break;
        }
    }
    return folder;
}
